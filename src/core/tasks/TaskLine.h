#pragma once

#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"
#include "core/tasks/VaultTask.h"

#include <QString>

#include <optional>

namespace mirvo {

// The fields a task line is written from. Every writer builds the whole line anew from these, never
// by patching the old text, so any rewrite also normalises the line (bullet "-", canonical priority
// word, one date token, one marker).
struct TaskLine
{
    QString indent;
    TaskStatus status;
    QString title;
    TaskPriority priority;
    std::optional<QString> date;
    std::optional<QString> start; // written only with a date
    std::optional<QString> end; // written only with a start
    std::optional<QString> eventID;

    // Every field as the task has it.
    static TaskLine of(const VaultTask &task);

    // The form of a rewritten line: indent, checkbox, title, priority word, date token, marker.
    // ‘- [x] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->’
    QString rebuilt() const;

    // The form of a newly captured line: no indent, no marker, the title trimmed of blanks and the
    // priority word after the date token. ‘- [ ] Call supplier >2026-07-13 15:30-16:00 !hoch’
    QString captured() const;

    // A title from outside, written so that the line's grammar reads all of it as the title: a ">"
    // that would open a date token and a "!" that would open a priority token become their
    // full-width look-alikes ("＞2030-01-01", "！hoch"), which the reader sees and the grammar
    // does not. The priority emoji have no look-alike; the caller decides about those.
    static QString literalTitle(QString title);

private:
    QString dateToken() const;
};

// Places a new task line into a note's text: at the end of the first "## Tasks"-like section
// (replacing an empty "- [ ]" placeholder there), else at the end of the note. The result always
// ends with one line ending, in CRLF when the note's first line ends so. Pure; also used by the
// assistant's task creation.
QString insertTaskLine(const QString &line, const QString &noteText);

} // namespace mirvo
