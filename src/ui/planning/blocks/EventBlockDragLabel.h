#pragma once

#include <QWidget>

namespace mirvo {

// The small capsule that floats on a dragged block's top edge and names the start the move will
// lead to. It is a sibling of the block, so that it can stand above the block's top edge and is
// not dimmed with a finished block.
class EventBlockDragLabel : public QWidget
{
    Q_OBJECT
public:
    explicit EventBlockDragLabel(QWidget *parent);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // Centred on a point of the parent, 13 pixels above it.
    void floatAbove(const QPoint &topCentre);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace mirvo
