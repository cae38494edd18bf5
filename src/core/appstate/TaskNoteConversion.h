#pragma once

#include "core/tasks/VaultTask.h"

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;
class TaskLineEdits;
class TaskNotes;

// Turns task lines into task notes and finds the note that belongs to a task: the line becomes a
// plain list item linking the new note, which carries the task in its frontmatter.
class TaskNoteConversion
{
public:
    // Asked before a whole note's tasks are converted: the number of task lines and the task-note
    // folder relative to the primary vault; false cancels without a change.
    using Confirm = std::function<bool(int count, const QString &folder)>;

    TaskNoteConversion(StateContext &context, TaskNotes &taskNotes, TaskLineEdits &taskEdits);

    // The task note itself, or the existing note the task's first wikilink names; none otherwise.
    std::optional<QString> noteURL(const VaultTask &task) const;
    // The task's note (a task note is left as it is); none when the conversion failed, which the
    // status line then names.
    std::optional<QString> convertToNote(const VaultTask &task, bool open);
    // Every task line of the note, after `confirm` agreed; the outcome goes to the status line.
    void convertAllTasksToNotes(const QString &file, const Confirm &confirm);

private:
    StateContext &m_context;
    TaskNotes &m_taskNotes;
    TaskLineEdits &m_taskEdits;
};

} // namespace mirvo
