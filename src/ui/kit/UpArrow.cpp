/*
 * Fills a triangle spanning the widget's whole rectangle; path() is static, so the same outline
 * can be had for another rectangle without a widget.
 */
#include "ui/kit/UpArrow.h"

#include <QPainter>

namespace mirvo {

UpArrow::UpArrow(QWidget *parent)
    : QWidget(parent)
{ }

QPainterPath UpArrow::path(const QRectF &rect)
{
    QPainterPath triangle;
    // A rectangle 20 wide and 10 high at the origin gives the corners (10, 0), (20, 10) and (0,
    // 10).
    triangle.moveTo(rect.center().x(), rect.top());
    triangle.lineTo(rect.bottomRight());
    triangle.lineTo(rect.bottomLeft());
    triangle.closeSubpath();
    return triangle;
}

void UpArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path(rect()), palette().color(QPalette::Window));
}

} // namespace mirvo
