/*
 * Reads the events of the timeline's day, applies the calendar filter and hands the list on only
 * if its signature differs from the last one published. The signature is the sole memory between
 * calls.
 */
#include "core/appstate/DayEvents.h"

#include "core/appstate/CalendarSource.h"
#include "core/appstate/TimelineModel.h"

#include <QSet>

namespace mirvo {

DayEvents::DayEvents(CalendarSource &calendar, TimelineModel &timeline)
    : m_calendar(calendar)
    , m_timeline(timeline)
{ }

void DayEvents::refresh(const QStringList &visibleCalendars)
{
    // Bumped on each refresh, even when the events turn out unchanged and setEvents() is skipped.
    m_timeline.bumpVersion();
    const QList<platform::CalendarEvent> events
        = filtered(m_calendar.events(m_timeline.date()), visibleCalendars);
    const QString sig = signature(events);
    // The stored signature starts absent, not empty, so the first refresh publishes even a day
    // without events.
    if (m_lastSignature == sig)
        return;
    m_lastSignature = sig;
    m_timeline.setEvents(events);
}

QList<platform::CalendarEvent> DayEvents::filtered(
    const QList<platform::CalendarEvent> &events, const QStringList &visibleCalendars)
{
    if (visibleCalendars.isEmpty())
        return events;
    const QSet<QString> visible(visibleCalendars.cbegin(), visibleCalendars.cend());
    QList<platform::CalendarEvent> out;
    for (const platform::CalendarEvent &e : events) {
        if (visible.contains(e.calendarIdentifier))
            out.append(e);
    }
    return out;
}

QString DayEvents::signature(const QList<platform::CalendarEvent> &events)
{
    // An invalid time gets a fixed text, so two events without times still compare equal.
    auto instant = [](const QDateTime &t) {
        return t.isValid() ? QString::number(t.toMSecsSinceEpoch()) : QStringLiteral("-1");
    };
    QString sig;
    sig.reserve(events.size() * 64);
    for (const platform::CalendarEvent &e : events) {
        sig += e.localIdentifier + u'|' + e.title + u'|' + instant(e.start) + u'|' + instant(e.end) + u'|'
            + (e.allDay ? u'1' : u'0') + u'|' + e.location + u'|' + e.calendarIdentifier + u'\n';
    }
    return sig;
}

} // namespace mirvo
