#include "core/appstate/CalendarPull.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/tasks/TaskLine.h"

namespace mirvo {

CalendarPull::CalendarPull(StateContext &context, TaskLineEdits &taskEdits)
    : m_context(context)
    , m_taskEdits(taskEdits)
{ }

bool CalendarPull::syncCalendarToVault()
{
    const QList<VaultTask> tracked = m_context.tasks().tracked().values();
    if (tracked.isEmpty())
        return false;
    CalendarService *service = m_context.calendarService();
    if (!service || !service->hasAccess()) {
        // A store that cannot be read returns no event at all; that is no reason to cancel and
        // unlink every task.
        m_context.status().setText(L("Calendar not available — task lines left unchanged."));
        return false;
    }

    PerfSpan span("calendarSync");
    service->beginBatch();
    const std::optional<QString> &target = m_context.targetCalendarIdentifier();
    const qint64 alarm = m_context.config().blockAlarmMinutes.value_or(5);
    bool changed = false;
    for (const VaultTask &task : tracked) {
        if (!task.eventID)
            continue;
        const EventLookup found = service->lookupEvent(*task.eventID);
        std::optional<platform::CalendarEvent> event = found.event;
        if (found.unknown()) {
            // The event may be in what the store could not read: cancelling the task and dropping
            // its marker would make the next block a second event.
            m_context.status().setText(L("Event not readable → marker kept: %1$@ (%2$@)", task.displayTitle(),
                found.unreadablePaths()));
            continue;
        }
        if (!event) {
            TaskLine line = TaskLine::of(task);
            line.status = task.status == TaskStatus::done ? TaskStatus::done : TaskStatus::cancelled;
            line.eventID.reset();
            changed = true;
            try {
                m_taskEdits.writeUpdatedLine(task, line.rebuilt());
            } catch (const QuorvelError &e) {
                // Tried again at the next pull; until then the line is not reported as cancelled.
                m_context.status().setText(L("Update task line failed: %@", e.message()));
                continue;
            }
            if (task.status != TaskStatus::done)
                m_context.status().setText(L("Event deleted → cancelled: %@", task.displayTitle()));
            continue;
        }
        if (target && event->calendarIdentifier == *target)
            service->ensureAlarm(*event, alarm < 0 ? std::nullopt : std::optional(alarm));

        const QString day = CalendarService::formatDate(event->start);
        const QString start = CalendarService::formatTime(event->start);
        const QString end = CalendarService::formatTime(event->end);
        if (task.date == day && task.start == start && (task.end == end || !task.end))
            continue;
        TaskLine line = TaskLine::of(task);
        line.date = day;
        line.start = start;
        line.end = end;
        try {
            m_taskEdits.writeUpdatedLine(task, line.rebuilt());
        } catch (const QuorvelError &) { }
        changed = true;
    }
    service->endBatch();
    return changed;
}

} // namespace mirvo
