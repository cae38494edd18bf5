/*
 * Adapts the calendar service to the `CalendarSource` interface: queries are forwarded to the
 * service or its store, and failures are reduced to empty values. It keeps only a reference, so
 * the service must outlive it.
 */
#include "core/appstate/ServiceCalendarSource.h"

#include "core/calendar/CalendarService.h"

namespace mirvo {

ServiceCalendarSource::ServiceCalendarSource(CalendarService &service, QObject *parent)
    : CalendarSource(parent)
    , m_service(service)
{
    // Both store notifications are passed on separately, so listeners can still tell a change from
    // outside from the general one.
    connect(&m_service.store(), &platform::CalendarStore::changed, this, &CalendarSource::storeChanged);
    connect(&m_service.store(), &platform::CalendarStore::changedOutside, this,
        &CalendarSource::storeChangedOutside);
}

bool ServiceCalendarSource::hasAccess()
{
    return m_service.hasAccess();
}

std::optional<QString> ServiceCalendarSource::targetCalendarIdentifier(const Config &config)
{
    // An unresolvable target calendar leaves the state without one, silently.
    const Result<platform::CalendarInfo> target = m_service.targetCalendar(config);
    // The error text is dropped here; callers see only that there is no target.
    if (!target.ok())
        return std::nullopt;
    return target.value().identifier;
}

QList<platform::CalendarEvent> ServiceCalendarSource::events(const QDate &day)
{
    return m_service.events(day);
}

QString ServiceCalendarSource::calendarColor(const QString &calendarIdentifier)
{
    // An identifier the store does not know yields an empty string instead of a colour.
    const std::optional<platform::CalendarInfo> calendar = m_service.store().calendar(calendarIdentifier);
    return calendar ? calendar->color : QString();
}

} // namespace mirvo
