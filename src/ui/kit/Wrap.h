#pragma once

#include <QLayout>
#include <QList>

namespace mirvo {

// A flow layout: children left to right at their size hints, a new line when the next one does
// not fit. `spacing` goes between children on a line and between lines. A child wider than the
// width stands alone on its line and overflows it; it is never shrunk. Hidden children take no
// place. Without a width to measure against, 340 is assumed.
class Wrap : public QLayout
{
    Q_OBJECT
public:
    static constexpr int kOpenWidth = 340;

    explicit Wrap(int spacing, QWidget *parent = nullptr);
    ~Wrap() override;

    int spacing() const { return m_spacing; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the children out in the rectangle's width from its top-left corner; places them only
    // when asked. Returns the height used.
    int flow(const QRect &rect, bool place) const;

    int m_spacing;
    QList<QLayoutItem *> m_items;
};

} // namespace mirvo
