#include "core/appstate/RecurringBlocks.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"

namespace mirvo {

RecurringBlocks::RecurringBlocks(StateContext &context)
    : m_context(context)
{ }

void RecurringBlocks::addRecurringBlock(
    const QString &title, const QDateTime &start, const QDateTime &end, BlockRepeat repeat)
{
    CalendarService *service = m_context.calendarService();
    platform::CalendarInfo calendar;
    try {
        if (!service || !m_context.calendarUsable())
            throw QuorvelError(L("Calendar not available — task lines left unchanged."));
        calendar = service->targetCalendar(m_context.config());
    } catch (const QuorvelError &e) {
        m_context.status().setText(L("Series not created: %@", e.message()));
        return;
    }
    CalendarEvent event;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendarIdentifier = calendar.identifier;
    event.notes = QStringLiteral("Wiederkehrender Zeitblock aus quorvel (") + repeat.label() + u')';
    event.recurrence = repeat.rule(std::nullopt);
    const qint64 minutes = m_context.config().blockAlarmMinutes.value_or(5);
    if (minutes >= 0)
        event.alarmOffsets = { -60 * minutes };
    try {
        service->saveEvent(event, CalendarSpan::FutureEvents);
    } catch (const QuorvelError &e) {
        m_context.status().setText(L("Series not created: %@", e.message()));
        return;
    }
    m_context.status().setText(
        L("Series \"%1$@\" (%2$@) created in calendar \"%3$@\".", title, repeat.label(), calendar.title));
    m_context.refreshPlanning();
}

} // namespace mirvo
