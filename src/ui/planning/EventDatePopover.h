#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

namespace mirvo {

class AppState;
struct EventPreviewFields;

// The date popover: quick days and a month calendar; every pick moves the event at once, keeping its time of
// day and length. The preview owns the event and the fields; the popover fills its drafts when it is built
// and tells the preview when the shown fields changed and when it wants to close.
class EventDatePopover : public QWidget
{
    Q_OBJECT
public:
    EventDatePopover(AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields,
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
