#include "core/appstate/CalendarPull.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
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

    PerfSpan span("calendarSync", tracked.size());
    service->beginBatch();
    const std::optional<QString> &target = m_context.targetCalendarIdentifier();
    const qint64 alarm = m_context.config().blockAlarmMinutes.value_or(5);
    // The lines are written together after the look at every event, each note once; the status
    // texts follow in the order of the tasks.
    QList<TaskLineEdits::LineEdit> edits;
    struct Said
    {
        QString text; // said as it is, or, for an edit, when it was written
        qsizetype edit = -1;
    };
    QList<Said> said;
    for (const VaultTask &task : tracked) {
        if (!task.eventID)
            continue;
        const EventLookup found = service->lookupEvent(*task.eventID);
        std::optional<platform::CalendarEvent> event = found.event;
        if (found.unknown()) {
            // The event may be in what the store could not read: cancelling the task and dropping
            // its marker would make the next block a second event.
            said.append({ L("Event not readable → marker kept: %1$@ (%2$@)", task.displayTitle(),
                found.unreadablePaths()) });
            continue;
        }
        if (!event) {
            TaskLine line = TaskLine::of(task);
            line.status = task.status == TaskStatus::done ? TaskStatus::done : TaskStatus::cancelled;
            line.eventID.reset();
            // Until the line is written it is not reported as cancelled; the next pull tries again.
            said.append(
                { task.status != TaskStatus::done ? L("Event deleted → cancelled: %@", task.displayTitle())
                                                  : QString(),
                    edits.size() });
            edits.append({ task, line.rebuilt() });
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
        said.append({ QString(), edits.size() });
        edits.append({ task, line.rebuilt() });
    }
    service->endBatch();

    const QList<TaskLineEdits::LineResult> results = m_taskEdits.writeUpdatedLines(edits);
    for (const Said &s : said) {
        if (s.edit >= 0 && !results.at(s.edit).ok())
            m_context.status().setText(L("Update task line failed: %@", results.at(s.edit).message));
        else if (!s.text.isEmpty())
            m_context.status().setText(s.text);
    }
    return !edits.isEmpty();
}

} // namespace mirvo
