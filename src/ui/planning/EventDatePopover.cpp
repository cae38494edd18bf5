#include "ui/planning/EventDatePopover.h"

#include "ui/planning/EventPreviewFields.h"

namespace mirvo {

EventDatePopover::EventDatePopover(
    AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
    , m_fields(fields)
{ }

} // namespace mirvo
