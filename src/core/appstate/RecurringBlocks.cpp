/*
 * Creates a repeating calendar event in the configured target calendar. Each step that can fail
 * puts its reason in the status text and returns, so nothing is saved unless a usable calendar was
 * found, and the planning is refreshed only after a successful save.
 */
#include "core/appstate/RecurringBlocks.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

namespace mirvo {

RecurringBlocks::RecurringBlocks(StateContext &context)
    : m_context(context)
{ }

void RecurringBlocks::addRecurringBlock(
    const QString &title, const QDateTime &start, const QDateTime &end, BlockRepeat repeat)
{
    CalendarService *service = m_context.calendarService();
    // The service pointer may be null, so it is tested before anything is asked of it.
    if (!service || !m_context.calendarUsable()) {
        m_context.status().setText(
            L("Series not created: %@", L("Calendar not available — task lines left unchanged.")));
        return;
    }
    const Result<platform::CalendarInfo> target = service->targetCalendar(m_context.config());
    if (!target.ok()) {
        m_context.status().setText(L("Series not created: %@", target.error()));
        return;
    }
    const platform::CalendarInfo &calendar = target.value();
    CalendarEvent event;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendarIdentifier = calendar.identifier;
    event.notes = QStringLiteral("Wiederkehrender Zeitblock aus quorvel (") + repeat.label() + u')';
    // No end is passed to the rule, so the series runs on indefinitely.
    event.recurrence = repeat.rule(std::nullopt);
    // Offsets are in seconds relative to the start: an unset value means 5 minutes and gives -300,
    // 0 gives an alarm at the start itself, and a negative value leaves the event without one.
    const qint64 minutes = m_context.config().blockAlarmMinutes.value_or(5);
    if (minutes >= 0)
        event.alarmOffsets = { -60 * minutes };
    if (const Done saved = service->saveEvent(event, CalendarSpan::FutureEvents); !saved.ok()) {
        m_context.status().setText(L("Series not created: %@", saved.error()));
        return;
    }
    m_context.status().setText(
        L("Series \"%1$@\" (%2$@) created in calendar \"%3$@\".", title, repeat.label(), calendar.title));
    m_context.refreshPlanning();
}

} // namespace mirvo
