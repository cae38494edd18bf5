#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

class CalendarSource;
class TimelineModel;

// Re-reads the events of the day the timelines show and publishes them only
// when something a timeline draws (identity, title, times, all-day, place,
// calendar) changed.
class DayEvents
{
public:
    DayEvents(CalendarSource &calendar, TimelineModel &timeline);

    // `visibleCalendars`: the configured calendar filter; empty shows every
    // calendar.
    void refresh(const QStringList &visibleCalendars);

    static QList<platform::CalendarEvent> filtered(
        const QList<platform::CalendarEvent> &events, const QStringList &visibleCalendars);
    static QString signature(const QList<platform::CalendarEvent> &events);

private:
    CalendarSource &m_calendar;
    TimelineModel &m_timeline;
    std::optional<QString> m_lastSignature;
};

} // namespace mirvo
