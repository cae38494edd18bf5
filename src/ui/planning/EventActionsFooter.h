#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

namespace mirvo {

class AppState;

// The row of actions that ends the event preview: a quiet Delete or Unschedule, Record, and the
// main button that joins the meeting, opens the event's note or task, or creates a meeting note.
// Deleting and unscheduling ask first; the preview owns those questions.
class EventActionsFooter : public QWidget
{
    Q_OBJECT
public:
    EventActionsFooter(AppState &state, const platform::CalendarEvent &event, QWidget *parent = nullptr);

signals:
    void deleteRequested();
    void unscheduleRequested();

private:
    AppState &m_state;
    platform::CalendarEvent m_event;
};

} // namespace mirvo
