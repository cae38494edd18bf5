#include "core/appstate/ServiceCalendarSource.h"

#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"

namespace mirvo {

ServiceCalendarSource::ServiceCalendarSource(CalendarService &service, QObject *parent)
    : CalendarSource(parent)
    , m_service(service)
{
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
    try {
        return m_service.targetCalendar(config).identifier;
    } catch (const QuorvelError &) {
        // An unresolvable target calendar leaves the state without one, silently.
        return std::nullopt;
    }
}

QList<platform::CalendarEvent> ServiceCalendarSource::events(const QDate &day)
{
    return m_service.events(day);
}

QString ServiceCalendarSource::calendarColor(const QString &calendarIdentifier)
{
    const std::optional<platform::CalendarInfo> calendar = m_service.store().calendar(calendarIdentifier);
    return calendar ? calendar->color : QString();
}

} // namespace mirvo
