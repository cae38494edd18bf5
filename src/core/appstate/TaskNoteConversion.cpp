#include "core/appstate/TaskNoteConversion.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/StateContext.h"
#include "core/vault/NoteMeta.h"

namespace mirvo {

TaskNoteConversion::TaskNoteConversion(StateContext &context, TaskNotes &taskNotes, TaskLineEdits &taskEdits)
    : m_context(context)
    , m_taskNotes(taskNotes)
    , m_taskEdits(taskEdits)
{ }

std::optional<QString> TaskNoteConversion::noteURL(const VaultTask &task) const
{
    if (task.source == VaultTask::Source::frontmatter)
        return task.file;
    const auto name = task.linkedNoteName();
    if (!name)
        return std::nullopt;
    for (const NoteMeta &note : m_context.index().allNotes()) {
        if (note.name.compare(*name, Qt::CaseInsensitive) == 0)
            return note.url;
    }
    return std::nullopt;
}

std::optional<QString> TaskNoteConversion::convertToNote(const VaultTask &, bool)
{
    return std::nullopt;
}

void TaskNoteConversion::convertAllTasksToNotes(const QString &, const Confirm &)
{ }

} // namespace mirvo
