/*
 * Paints a translucent pill behind a horizontal row of controls that callers add through row();
 * the fixed size policy holds the widget at the size the controls and padding ask for.
 */
#include "ui/notepane/Capsule.h"

#include "ui/style/Brand.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

Capsule::Capsule(int spacing, const QMargins &padding, QWidget *parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(padding);
    m_row->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Capsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Brand::editorBackground(palette());
    fill.setAlphaF(0.78f);
    // Half a pixel comes off each side, and half the remaining height is the corner radius, which
    // makes the ends semicircles: a height of 24 gives 23 and a radius of 11.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace mirvo
