#include "ui/planning/EventRepeatPopover.h"

#include "ui/planning/EventPreviewFields.h"

namespace mirvo {

EventRepeatPopover::EventRepeatPopover(
    AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
    , m_fields(fields)
{ }

} // namespace mirvo
