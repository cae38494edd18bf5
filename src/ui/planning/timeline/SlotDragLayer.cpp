#include "ui/planning/timeline/SlotDragLayer.h"

namespace mirvo {

SlotDragLayer::SlotDragLayer(double hourHeight, const QDateTime &dayStart, QWidget *parent)
    : QWidget(parent)
    , m_hourHeight(hourHeight)
    , m_dayStart(dayStart)
{ }

void SlotDragLayer::setGrid(double hourHeight, const QDateTime &dayStart)
{
    m_hourHeight = hourHeight;
    m_dayStart = dayStart;
    update();
}

} // namespace mirvo
