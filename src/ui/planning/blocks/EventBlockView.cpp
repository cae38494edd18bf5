#include "ui/planning/blocks/EventBlockView.h"

namespace mirvo {

EventBlockView::EventBlockView(AppState &state, const platform::CalendarEvent &event, double hourHeight,
    const QDateTime &dayStart, double blockHeight, std::optional<double> dayWidth, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
    , m_hourHeight(hourHeight)
    , m_dayStart(dayStart)
    , m_blockHeight(blockHeight)
    , m_dayWidth(dayWidth)
{
    (void)m_state;
}

} // namespace mirvo
