/*
 * Stacks an arrow row above the event preview and paints the rounded card behind the preview. The
 * constructor fixes the arrow's indent once. Each paint reads the preview's current geometry, so
 * the card follows whatever size the layout gives it.
 */
#include "ui/planning/EventPreviewCard.h"

#include "ui/kit/UpArrow.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/style/Brand.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

EventPreviewCard::EventPreviewCard(
    const EventPorts &ports, const platform::CalendarEvent &event, int arrowOffset, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    auto *arrowRow = new QHBoxLayout;
    arrowRow->setContentsMargins(0, 0, 0, 0);
    arrowRow->addSpacing(arrowIndent(arrowOffset));
    m_arrow = new UpArrow(this);
    m_arrow->setFixedSize(kArrowWidth, kArrowHeight);
    arrowRow->addWidget(m_arrow);
    arrowRow->addStretch(1);
    column->addLayout(arrowRow);
    m_preview = new EventPreviewView(ports, event, this);
    column->addWidget(m_preview);
    // Above the card, so that its hairline does not cross the arrow's foot.
    m_arrow->raise();
}

int EventPreviewCard::arrowIndent(int arrowOffset)
{
    // Taking off half the arrow's width puts its centre on the offset: 40 gives 40 - 9 = 31. An
    // offset of 10 would give 1 and is held at 4.
    return std::max(arrowOffset - kArrowWidth / 2, 4);
}

void EventPreviewCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke lies inside the card's edge.
    const QRectF card = QRectF(m_preview->geometry()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, palette().color(QPalette::Window));
    // Half of the 0.5 pen falls on each side of the path, which the 0.25 inset makes up for.
    p.setPen(QPen(Brand::hairline(palette()), 0.5));
    p.drawPath(shape);
}

} // namespace mirvo
