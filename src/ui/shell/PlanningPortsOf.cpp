/*
 * Fills the planning room's ports from the AppState: references to its parts, and callbacks that
 * refresh events or build sheets, cards and lists on demand. The event ports are made first and
 * nested in the planning ports. The callbacks capture the state by reference, so it must outlive
 * every copy of them.
 */
#include "ui/shell/PlanningPortsOf.h"

#include "core/appstate/AppState.h"
#include "ui/settings/CalendarSetupCard.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/NewTaskSheetOpener.h"
#include "ui/tasks/lists/TaskListsView.h"

namespace mirvo {

EventPorts eventPortsOf(AppState &state)
{
    // Designated initializers must follow the order in which the struct declares its fields.
    return EventPorts {
        .config = state,
        .blockEdits = state.blockEdits(),
        .taskEdits = state.taskEdits(),
        .timeBlocking = state.timeBlocking(),
        .meetingNotes = state.meetingNotes(),
        .note = state.note(),
        .tasks = state.tasks(),
        .index = state.index(),
        .recording = state.recordingSlot(),
        .createMeetingNoteAndRecord
        = [&state](const platform::CalendarEvent &event) { state.createMeetingNoteAndRecord(event); },
    };
}

PlanningPorts planningPortsOf(AppState &state)
{
    return PlanningPorts {
        .events = eventPortsOf(state),
        .capture = state.capture(),
        .scheduler = state.scheduler(),
        .timeline = state.timeline(),
        .refreshEvents = [&state] { state.refreshEvents(); },
        .openNewTaskSheet =
            [&state](QWidget *parent, const CalendarSlot &slot, std::function<void()> closed) {
                // The new task starts out open and in the given slot; `closed` is moved on to the
                // opener.
                NewTaskSheetOpener::open(
                    newTaskPortsOf(state), parent, { TaskStatus::open, slot }, std::move(closed));
            },
        .calendarSetupCard
        = [&state](QWidget *parent) { return new CalendarSetupCard(state, state.calendar(), parent); },
        .taskLists = [&state](QWidget *parent) { return new TaskListsView(taskPortsOf(state), parent); },
    };
}

} // namespace mirvo
