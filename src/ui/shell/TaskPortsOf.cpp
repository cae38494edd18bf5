/*
 * Fills the task views' ports from one AppState, and takes the smaller set for new tasks out of
 * the full one, so both name their parts in a single place.
 */
#include "ui/shell/TaskPortsOf.h"

#include "core/appstate/AppState.h"
#include "core/vault/Vault.h"

namespace mirvo {

TaskPorts taskPortsOf(AppState &state)
{
    // The vault root lambda keeps a reference to the state, so the state must outlive these ports.
    return {
        .config = state,
        .scheduler = state.scheduler(),
        .status = state.status(),
        .navigation = state.navigation(),
        .tasks = state.tasks(),
        .index = state.index(),
        .note = state.note(),
        .laneStyles = state.laneStyles(),
        .taskEdits = state.taskEdits(),
        .taskNoteConversion = state.taskNoteConversion(),
        .timeBlocking = state.timeBlocking(),
        .capture = state.capture(),
        .recurringBlocks = state.recurringBlocks(),
        // Asked at each use: the primary vault follows the configuration.
        .vaultRoot = [&state] { return state.vault().root(); },
    };
}

NewTaskPorts newTaskPortsOf(AppState &state)
{
    return taskPortsOf(state).newTask();
}

} // namespace mirvo
