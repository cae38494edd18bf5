#pragma once

#include <QPainterPath>
#include <QWidget>

namespace mirvo {

// The small triangle pointing up that joins a popover card to what it belongs to, filled with the
// window colour.
class UpArrow : public QWidget
{
    Q_OBJECT
public:
    explicit UpArrow(QWidget *parent = nullptr);

    // From the middle of the top edge to the bottom-right corner, then the bottom-left, closed.
    static QPainterPath path(const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirvo
