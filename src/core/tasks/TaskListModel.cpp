/*
 * Filters, sorts and groups tasks for a list. Sorting never compares tasks themselves: each gets a
 * key, the keys yield a list of positions, and the tasks are then picked in that order. There are
 * two kinds of key, one with texts and one packed into two integers, and both are built to follow
 * the same order by date and by priority. The caller must keep keys and tasks in the same
 * sequence, as a position is the only link between them.
 */
#include "core/tasks/TaskListModel.h"

#include "core/i18n/Localization.h"
#include "core/tasks/NoteTasks.h"
#include "core/tasks/SortPack.h"
#include "core/text/Text.h"

#include <QCollator>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <numeric>
#include <vector>

namespace mirvo {

QString TaskSort::rawValue() const
{
    switch (m_value) {
    case date:
        return QStringLiteral("date");
    case priority:
        return QStringLiteral("priority");
    case title:
        return QStringLiteral("title");
    }
    return QStringLiteral("date");
}

// Compares against rawValue() itself, so reading and writing cannot drift apart; an unknown text
// gives nullopt and leaves the default to the caller.
std::optional<TaskSort> TaskSort::fromRaw(const QString &raw)
{
    for (TaskSort s : allCases()) {
        if (s.rawValue() == raw)
            return s;
    }
    return std::nullopt;
}

namespace {
// Texts compare as the user reads them: an "ä" typed as one character matches one stored as "a"
// and a combining mark (file names often come that way).
QString searchForm(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toLower();
}

// Characters as the user sees them: an emoji or a letter with its marks counts once.
qsizetype visibleLength(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The finder starts at 0 and returns -1 past the end: "ab" gives 1, 2 and -1, so two
    // characters are counted.
    while (graphemes.toNextBoundary() > 0)
        ++n;
    return n;
}
} // namespace

bool TaskListModel::filters(const QString &query)
{
    // Trimming comes before counting, so "a " is one character and does not filter yet.
    return visibleLength(searchForm(trimBlanks(query))) >= 2;
}

QList<VaultTask> TaskListModel::filter(const QList<VaultTask> &tasks, const QString &query)
{
    // A query too short to filter gives the whole list, not an empty one.
    if (!filters(query))
        return tasks;
    const QString q = searchForm(trimBlanks(query));
    QList<VaultTask> out;
    for (const VaultTask &t : tasks) {
        // A task matches by its title or by the name of its note; folder and suffix are not
        // searched.
        if (searchForm(t.displayTitle()).contains(q)
            || searchForm(QFileInfo(t.file).completeBaseName()).contains(q))
            out << t;
    }
    return out;
}

TaskSortKey TaskListModel::sortKey(const VaultTask &task, TaskSort by)
{
    // The key's texts are copies of their own: a task's texts are slices of one block that holds
    // its whole line, which a shared date or start would keep alive for every key of the sort.
    const auto own = [](const std::optional<QString> &text, const QString &none) {
        return text ? QString(text->constData(), text->size()) : none;
    };
    TaskSortKey key;
    key.hasDate = task.date.has_value();
    // As text "9999" sorts behind a date such as "2026-07-13", and "99:99" behind a time of day,
    // so tasks without the value come last.
    key.date = own(task.date, QStringLiteral("9999"));
    key.start = own(task.start, QStringLiteral("99:99"));
    key.priority = task.priority.rawValue();
    // The title is filled in only for the sort that reads it, which spares the other sorts one
    // text per task.
    if (by == TaskSort::title)
        key.title = task.displayTitle();
    return key;
}

QList<qsizetype> TaskListModel::sortOrder(const QList<TaskSortKey> &keys, TaskSort by, bool ascending)
{
    // Holds positions, not keys: order[0] is the index of the task to show first.
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    switch (by) {
    case TaskSort::date:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype i, qsizetype j) {
            const TaskSortKey &a = keys[i];
            const TaskSortKey &b = keys[j];
            // Dated tasks go before undated ones. Two undated tasks skip the date comparison and
            // are ordered by start alone.
            if (a.hasDate != b.hasDate)
                return a.hasDate;
            if (a.hasDate && a.date != b.date)
                return a.date < b.date;
            return a.start < b.start;
        });
        break;
    case TaskSort::priority:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype i, qsizetype j) {
            const TaskSortKey &a = keys[i];
            const TaskSortKey &b = keys[j];
            // Greater first, so ascending here means the highest priority on top; equal priorities
            // fall back to the date, with the "9999" of undated tasks last.
            if (a.priority != b.priority)
                return a.priority > b.priority;
            return a.date < b.date;
        });
        break;
    case TaskSort::title: {
        // A collator follows the rules of the locale, where a plain comparison would put "Ä"
        // behind "Z".
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(order.begin(), order.end(),
            [&](qsizetype i, qsizetype j) { return collator.compare(keys[i].title, keys[j].title) < 0; });
        break;
    }
    }
    // Reverses the finished order as a whole, so undated tasks come first and ties turn round too:
    // dates b, a, a give positions 1, 2, 0 ascending and 0, 2, 1 descending.
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

// Builds the integer counterpart of sortKey() for task i. Smaller numbers come first, the first
// number decides and the second breaks ties. Without a value there is no packed key for this task,
// and an order over the whole list then needs the text keys.
std::optional<PackedSortKey> TaskListModel::packedKey(const NoteTasks &tasks, qsizetype i, TaskSort by)
{
    // The texts sortKey() puts in for a task without a date or a start.
    static const std::uint64_t noDate = *SortPack::pack(QLatin1StringView("9999"));
    static const std::uint64_t noStart = *SortPack::pack(QLatin1StringView("99:99"));
    switch (by) {
    case TaskSort::date: {
        // Dated tasks first (a packed date is far below the top bit), by date, then by start.
        const auto start = tasks.packedStart(i, noStart);
        if (!start)
            return std::nullopt;
        // The top bit alone is larger than a packed date, which puts undated tasks last; the start
        // still orders them among themselves, as in the text sort.
        if (!tasks.hasDate(i))
            return PackedSortKey { std::uint64_t(1) << 63, *start };
        const auto date = tasks.packedDate(i, noDate);
        if (!date)
            return std::nullopt;
        return PackedSortKey { *date, *start };
    }
    case TaskSort::priority: {
        // The highest priority first, then by date.
        const auto date = tasks.packedDate(i, noDate);
        if (!date)
            return std::nullopt;
        // Subtracting from 255 turns "highest first" into "smallest first": priority 3 gives 252
        // and comes before priority 1 with 254.
        return PackedSortKey { std::uint64_t(255 - tasks.priority(i)), *date };
    }
    // Titles are compared by a collator and have no packed form here.
    case TaskSort::title:
        break;
    }
    return std::nullopt;
}

QList<qsizetype> TaskListModel::sortOrder(const QList<PackedSortKey> &keys, bool ascending)
{
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Stable like the text sort, so tasks with equal keys keep their sequence and both kinds of
    // key treat ties alike.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype i, qsizetype j) { return keys[i] < keys[j]; });
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

QList<VaultTask> TaskListModel::sort(const QList<VaultTask> &tasks, TaskSort by, bool ascending)
{
    // One key per task is built up front, so the comparisons do not build texts again and again.
    QList<TaskSortKey> keys;
    keys.reserve(tasks.size());
    for (const VaultTask &t : tasks)
        keys << sortKey(t, by);
    QList<VaultTask> out;
    out.reserve(tasks.size());
    for (qsizetype i : sortOrder(keys, by, ascending))
        out << tasks[i];
    return out;
}

QList<TaskGroup> TaskListModel::searchGroups(
    const QList<VaultTask> &tasks, const QString &today, TaskSort order, bool ascending)
{
    // Dates are compared with today as text, which is right for the year-month-day form:
    // "2026-07-12" is below "2026-07-13". Each task lands in exactly one list.
    QList<VaultTask> overdue, onToday, upcoming, undated;
    for (const VaultTask &t : tasks) {
        if (!t.date)
            undated << t;
        else if (*t.date < today)
            overdue << t;
        else if (*t.date == today)
            onToday << t;
        else
            upcoming << t;
    }
    QList<TaskGroup> groups;
    auto add = [&](const char *id, const char *title, const char *symbol, const QList<VaultTask> &list) {
        // An empty list adds no group, so no heading stands without tasks.
        if (!list.isEmpty())
            groups << TaskGroup { QString::fromLatin1(id), L(title), QString::fromLatin1(symbol),
                sort(list, order, ascending) };
    };
    // The sequence of the groups is fixed; order and direction apply only within each group.
    add("overdue", "Overdue", "exclamationmark.circle", overdue);
    add("today", "Today", "sun.max", onToday);
    add("upcoming", "Upcoming", "calendar", upcoming);
    add("undated", "No date", "tray", undated);
    return groups;
}

} // namespace mirvo
