#pragma once

#include <QColor>
#include <QWidget>

namespace mirvo {

// One event of the all-day band: its title on a rounded patch of its block colour.
class BandChip : public QWidget
{
    Q_OBJECT
public:
    BandChip(const QString &text, const QColor &color, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace mirvo
