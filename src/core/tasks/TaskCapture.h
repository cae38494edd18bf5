#pragma once

#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"

#include <QString>

#include <optional>

namespace mirvo {

// Writing a newly captured task into a note. Shared by the window app's task capture and the
// assistant's task creation, so both put a line in the same place and the same shape.
class TaskCapture
{
public:
    TaskCapture() = delete;

    // "- [ ] Title >2026-07-13 15:30-16:00 !hoch": the title trimmed of blanks, then the date,
    // the start only with a date, the end only with a start, then the priority word. No indent,
    // no event marker.
    static QString taskLine(TaskStatus status, const QString &title, const std::optional<QString> &date,
        const std::optional<QString> &start, const std::optional<QString> &end, TaskPriority priority);

    // The note's text with the line placed under its first tasks heading ("## Tasks",
    // "## Aufgaben", "## Fokus heute", "## To-dos" and alike): after the section's last line that
    // is not blank, replacing the empty placeholder "- [ ]" when that is the line; right below the
    // heading when the section holds nothing. Without such a heading the line is appended. The
    // result ends with exactly one line feed after its last line.
    static QString insertTaskLine(const QString &line, const QString &text);
};

} // namespace mirvo
