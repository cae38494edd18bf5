#pragma once

#include "core/tasks/TaskLine.h"
#include "core/tasks/TaskStatus.h"

#include <QString>

#include <optional>

namespace mirvo {

class StateContext;

// Task notes as the state needs them: the notes whose frontmatter holds a whole task, their folder
// and template, and the lane titles of the task statuses.
class TaskNotes
{
public:
    explicit TaskNotes(StateContext &context);

    // The built-in task-note template with its {{title}}, {{source}} and {{created}} fields.
    static QString taskNoteTemplate();
    // The lane title of a status: the configured name when there is one, else the built-in one.
    QString laneTitle(TaskStatus status) const;
    // The primary vault's task-note folder ("Aufgaben" unless configured).
    QString taskNotesDir() const;

    // Writes a new task note for the task (its title, status, priority, date, times and event id;
    // the indent is not used) and returns its name (file name without ".md"); no value (and the
    // status says why) when it could not be written. `source` is the note it was captured from.
    std::optional<QString> createTaskNote(const TaskLine &task, const QString &source);

    // Puts a task's fields into a note's frontmatter: typ, status, faellig, von, bis, prio, termin,
    // angelegt (kept once there), erledigt (kept while done, gone otherwise), in that order at the
    // top of the block. The title is not stored: a task note's title is its file name.
    static QString withTaskFields(const QString &text, const TaskLine &fields, const QString &today);

private:
    StateContext &m_context;
};

} // namespace mirvo
