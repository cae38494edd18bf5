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

    // Why the task note's block cannot take new task values without losing what the user wrote
    // there (a status or priority word this program does not know, a task key that repeats, sits
    // indented under another key or carries its value on further lines); none when it can.
    static std::optional<QString> rewriteProblem(const QString &text);

    // "Aufgaben.base": the view of the task-note folder that other Markdown programs open (a filter
    // on typ and three views). Written once into the folder and then the user's.
    static constexpr char baseFile[] = "filters:\n"
                                       "  and:\n"
                                       "    - typ == \"aufgabe\"\n"
                                       "views:\n"
                                       "  - type: table\n"
                                       "    name: Alle Aufgaben\n"
                                       "    order:\n"
                                       "      - file.name\n"
                                       "      - status\n"
                                       "      - faellig\n"
                                       "      - prio\n"
                                       "      - projekt\n"
                                       "  - type: table\n"
                                       "    name: Offen\n"
                                       "    filters:\n"
                                       "      and:\n"
                                       "        - status != \"erledigt\"\n"
                                       "        - status != \"abgebrochen\"\n"
                                       "    order:\n"
                                       "      - file.name\n"
                                       "      - faellig\n"
                                       "      - prio\n"
                                       "  - type: cards\n"
                                       "    name: Karten\n"
                                       "    order:\n"
                                       "      - file.name\n"
                                       "      - status\n"
                                       "      - faellig\n";
};

} // namespace mirvo
