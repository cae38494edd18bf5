#pragma once

#include "core/tasks/VaultTask.h"

#include <QString>

#include <optional>

namespace mirvo {

// Task notes: notes whose frontmatter says "typ: aufgabe" and holds a whole task.
class TaskFrontmatter
{
public:
    TaskFrontmatter() = delete;

    // No value for a note that is not a task note.
    static std::optional<VaultTask> task(const QString &text, const QString &file);

    // The German words a task note stores: "offen", "in-arbeit", …; "hoechste", "hoch", …
    static QString word(TaskStatus status);
    static std::optional<QString> word(TaskPriority priority);
};

} // namespace mirvo
