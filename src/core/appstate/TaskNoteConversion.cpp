#include "core/appstate/TaskNoteConversion.h"

namespace mirvo {

TaskNoteConversion::TaskNoteConversion(StateContext &context, TaskNotes &taskNotes, TaskLineEdits &taskEdits)
    : m_context(context)
    , m_taskNotes(taskNotes)
    , m_taskEdits(taskEdits)
{ }

std::optional<QString> TaskNoteConversion::noteURL(const VaultTask &) const
{
    return std::nullopt;
}

std::optional<QString> TaskNoteConversion::convertToNote(const VaultTask &, bool)
{
    return std::nullopt;
}

void TaskNoteConversion::convertAllTasksToNotes(const QString &, const Confirm &)
{ }

} // namespace mirvo
