#include "ui/planning/timeline/NowLine.h"

#include "ui/style/Brand.h"

#include <QPainter>

#include <cmath>

namespace mirvo {

NowLine::NowLine(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowLine::place(double x, double y, double length)
{
    // The dot sits 3 pixels left of the line's start and is centred on the 2-pixel bar.
    const int left = int(std::floor(x)) - 3;
    const int top = int(std::round(y - kDot / 2.0));
    setGeometry(left, top, int(std::ceil(length)) + 3, kDot);
}

void NowLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Brand::coral());
    const double middle = height() / 2.0;
    p.drawRect(QRectF(3, middle - 1, width() - 3, 2));
    p.drawEllipse(QRectF(0, 0, kDot, kDot));
}

} // namespace mirvo
