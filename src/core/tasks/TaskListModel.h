#pragma once

#include "core/tasks/VaultTask.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace mirvo {

class TaskSort
{
public:
    enum Value { date, priority, title };
    constexpr TaskSort(Value v = date)
        : m_value(v)
    { }
    constexpr operator Value() const { return m_value; }
    static constexpr std::array<TaskSort, 3> allCases() { return { date, priority, title }; }
    QString rawValue() const;
    static std::optional<TaskSort> fromRaw(const QString &raw);

private:
    Value m_value;
};

struct TaskGroup
{
    QString id; // "overdue", "today", "upcoming", "undated"
    QString title;
    QString symbol;
    QList<VaultTask> tasks;
};

// What a sort compares of one task, taken once per task rather than in every comparison: a list of
// thousands sorts by keys, and a task is built only to take its key.
struct TaskSortKey
{
    bool hasDate = false;
    QString date; // "9999" when the task has none
    QString start; // "99:99" when the task has none
    int priority = 0;
    QString title; // the display title, only for the title sort
};

// The key of the date and priority sorts as two numbers (SortPack.h), read from a note's stored
// tasks without building them; compared as a pair it orders as the task's TaskSortKey does.
struct PackedSortKey
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    auto operator<=>(const PackedSortKey &) const = default;
};

class NoteTasks;

// Filtering, sorting and date grouping of task lists. Dates and times compare as the texts they are
// written as.
class TaskListModel
{
public:
    TaskListModel() = delete;

    // Whether the query is long enough to filter: two visible characters or more, blanks around
    // them not counted.
    static bool filters(const QString &query);
    // Keeps the tasks whose display title or note name contains the query (trimmed, at least two
    // characters, case ignored); a shorter query keeps everything.
    static QList<VaultTask> filter(const QList<VaultTask> &tasks, const QString &query);
    // Stable; descending reverses the whole ascending result.
    static QList<VaultTask> sort(const QList<VaultTask> &tasks, TaskSort by, bool ascending);
    // The key of the task for the given sort.
    static TaskSortKey sortKey(const VaultTask &task, TaskSort by);
    // The places of the keys in sorted order, with the rules of sort().
    static QList<qsizetype> sortOrder(const QList<TaskSortKey> &keys, TaskSort by, bool ascending);
    // The packed key of the note's task at `i`; none for the title sort, and for a date or time
    // written in a form that does not pack (the task is then sorted by its TaskSortKey).
    static std::optional<PackedSortKey> packedKey(const NoteTasks &tasks, qsizetype i, TaskSort by);
    // The places of the packed keys in sorted order, with the rules of sort().
    static QList<qsizetype> sortOrder(const QList<PackedSortKey> &keys, bool ascending);
    // Overdue, today, upcoming and undated groups against today ("yyyy-MM-dd"), each sorted; empty
    // groups are left out.
    static QList<TaskGroup> searchGroups(
        const QList<VaultTask> &tasks, const QString &today, TaskSort order, bool ascending);
};

} // namespace mirvo
