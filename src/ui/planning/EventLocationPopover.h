#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

namespace mirvo {

class AppState;
struct EventPreviewFields;

// The location popover: a text field with Remove, Cancel and Apply; a location change reaches only this
// occurrence. The preview owns the event and the fields; the popover fills its drafts when it is built and
// tells the preview when the shown fields changed and when it wants to close.
class EventLocationPopover : public QWidget
{
    Q_OBJECT
public:
    EventLocationPopover(AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields,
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
