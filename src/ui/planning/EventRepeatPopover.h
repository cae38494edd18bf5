#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

namespace mirvo {

class AppState;
struct EventPreviewFields;

// The repeat popover: the repetition and an optional last day, written for this and all later occurrences on
// Apply. The preview owns the event and the fields; the popover fills its drafts when it is built and tells
// the preview when the shown fields changed and when it wants to close.
class EventRepeatPopover : public QWidget
{
    Q_OBJECT
public:
    EventRepeatPopover(AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields,
        QWidget *parent = nullptr);

signals:
    void fieldsChanged();
    void closeRequested();

private:
    AppState &m_state;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
};

} // namespace mirvo
