#include "ui/planning/EventActionsFooter.h"

namespace mirvo {

EventActionsFooter::EventActionsFooter(AppState &state, const platform::CalendarEvent &event, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
{ }

} // namespace mirvo
