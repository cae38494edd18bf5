/*
 * Fills the widget's whole rect with a borderless shape, leaving the corners outside the 10 pixel
 * radius unpainted.
 */
#include "ui/tasks/lists/SearchFieldGround.h"

#include "ui/style/Brand.h"

#include <QPainter>

namespace mirvo {

void SearchFieldGround::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Brand::surfaceSubtle(palette()));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace mirvo
