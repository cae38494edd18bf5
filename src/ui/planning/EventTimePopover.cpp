#include "ui/planning/EventTimePopover.h"

#include "ui/planning/EventPreviewFields.h"

namespace mirvo {

EventTimePopover::EventTimePopover(
    AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
    , m_fields(fields)
{ }

} // namespace mirvo
