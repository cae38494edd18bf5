#pragma once

#include "core/tasks/TaskLine.h"
#include "core/tasks/TaskStatus.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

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

    // What writing a task note brought with it that was not there before: its folders (deepest
    // first) and its files with the text written into them, the note last. Each is added, and
    // `announce` called with the whole, just before it is made.
    struct Made
    {
        QStringList folders;
        QList<std::pair<QString, QString>> files;
        QString note; // the task note's path once it is about to be written
        std::function<void(const Made &)> announce;
    };

    // Writes a new task note for the task (its title, status, priority, date, times and event id;
    // the indent is not used) into the task-note folder and returns its name (file name without
    // ".md", " 2", " 3" … when taken). No value when the title leaves no name (nothing written,
    // nothing said) or when the note could not be written (the status says why). `source` is the
    // note the task comes from.
    // What it made is added to `made`, when given.
    std::optional<QString> createTaskNote(const TaskLine &task, const QString &source, Made *made = nullptr);
    // Takes away what a task note brought with it, for a conversion that did not go ahead: each
    // file still as it was written, then each folder left empty. What someone changed or put there
    // meanwhile stays.
    static void takeBack(const Made &made);
    // The note name a title gives: links unwrapped, path and link characters turned into "-", cut
    // to the length a file name can have.
    static QString cleanedTitle(const QString &title);

    // Puts a task's fields into a note's frontmatter: typ, status, faellig, von, bis, prio, termin,
    // angelegt (kept once there), erledigt (kept while done, gone otherwise), in that order at the
    // top of the block. The title is not stored: a task note's title is its file name.
    static QString withTaskFields(const QString &text, const TaskLine &fields, const QString &today);

private:
    // "Templates/Task.md" of the primary vault, put there from the built-in one when missing.
    QString taskNoteTemplateText(Made *made);
    // Writes "Aufgaben.base" into the folder unless a file of that name is there.
    static void ensureBasesFile(const QString &folder, Made *made);
    // The whole note: the template with its fields filled in, under the task's frontmatter.
    QString taskNoteText(const TaskLine &task, const QString &name, const QString &source, Made *made);

    StateContext &m_context;
};

} // namespace mirvo
