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
    // the indent is not used) into the task-note folder and returns its name (file name without
    // ".md", " 2", " 3" … when taken). No value when the title leaves no name (nothing written,
    // nothing said) or when the note could not be written (the status says why). `source` is the
    // note the task comes from.
    std::optional<QString> createTaskNote(const TaskLine &task, const QString &source);
    // The note name a title gives: links unwrapped, path and link characters turned into "-", cut
    // to the length a file name can have.
    static QString cleanedTitle(const QString &title);

    // Puts a task's fields into a note's frontmatter: typ, status, faellig, von, bis, prio, termin,
    // angelegt (kept once there), erledigt (kept while done, gone otherwise), in that order at the
    // top of the block. The title is not stored: a task note's title is its file name.
    static QString withTaskFields(const QString &text, const TaskLine &fields, const QString &today);

private:
    // "Templates/Task.md" of the primary vault, put there from the built-in one when missing.
    QString taskNoteTemplateText();
    // Writes "Aufgaben.base" into the folder unless a file of that name is there.
    static void ensureBasesFile(const QString &folder);
    // The whole note: the template with its fields filled in, under the task's frontmatter.
    QString taskNoteText(const TaskLine &task, const QString &name, const QString &source);

    StateContext &m_context;
};

} // namespace mirvo
