/*
 * Paints a short text in a capsule sized to fit it. The position is worked out from the current
 * size, so setText() has to come before floatAbove(), and a text of another width needs a new call
 * to stay centred.
 */
#include "ui/planning/blocks/EventBlockDragLabel.h"

#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

QFont labelFont()
{
    return FixedFont::pixels(9, QFont::DemiBold);
}

} // namespace

EventBlockDragLabel::EventBlockDragLabel(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to what lies beneath, so the label does not get in the way of a
    // drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(labelFont());
}

void EventBlockDragLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    resize(sizeHint());
    update();
}

void EventBlockDragLabel::floatAbove(const QPoint &topCentre)
{
    // For a point at (100, 50) and a label of 40 by 16 this gives (80, 29), which puts the label's
    // centre at y 37.
    move(topCentre.x() - width() / 2, topCentre.y() - 13 - height() / 2);
}

QSize EventBlockDragLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text) + 10, metrics.height() + 4 };
}

void EventBlockDragLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 pixel outline is not cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(capsule, palette().color(QPalette::Base));
    p.setPen(QPen(Brand::hairline(palette()), 1));
    p.drawPath(capsule);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace mirvo
