#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/tasks/TaskStatus.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace mirvo {

// What the task overview shows of every task of every vault: the searched, filtered and sorted
// list both presentations draw (`base`), the list's due-date groups, its Done section and the open
// count, together with the overview's own choices (search text, filters, sort key, mode, lane
// order and the lane rename in progress).
//
// The derived lists are made anew on every evaluation, against today and a week ahead read from
// the clock at that moment, so a redraw after midnight regroups. What a task contributes to them
// (status, priority, date, lower-case display title, its rank by date and by title) is taken once
// per published task list: a keystroke then filters and sorts plain numbers and texts instead of
// building 25,000 tasks.
class TaskOverviewModel
{
public:
    enum class Mode { kanban, list };
    enum class SortKey { priority, date, title };
    enum class PriorityFilter { all, highPlus, mediumPlus };
    enum class DateFilter { all, overdue, dueToday, dueWeek, hasDate, noDate };
    enum class GroupId { overdue, today, thisWeek, later, noDate };

    struct Group
    {
        GroupId id;
        QString title; // looked up
        TaskRefList tasks;
    };
    struct Evaluation
    {
        TaskRefList base;
        QList<Group> groups;
        TaskRefList doneTasks;
        int openCount = 0;
    };
    using Clock = std::function<QDateTime()>;

    // The lane order comes from the user defaults (the default order when none is stored).
    explicit TaskOverviewModel(Clock clock = {});

    // The published list of all tasks; the overview shows nothing else.
    void setTasks(const TaskRefList &all);
    const TaskRefList &tasks() const { return m_all; }

    Evaluation evaluate() const;
    TaskRefList base() const { return evaluate().base; }
    QList<Group> groups() const { return evaluate().groups; }
    TaskRefList doneTasks() const { return evaluate().doneTasks; }
    int openCount() const { return evaluate().openCount; }
    // A priority or due-date filter is set; the search text does not count.
    bool filtersActive() const;
    // Both filters back to all and the search emptied; the sort key stays.
    void resetFilters();

    // Today and the day seven days ahead ("yyyy-MM-dd"), as the clock reads now.
    std::pair<QString, QString> referenceDays() const;

    QString filter;
    bool showDone = false;
    Mode mode = Mode::kanban;
    SortKey sortBy = SortKey::priority;
    PriorityFilter priorityFilter = PriorityFilter::all;
    DateFilter dateFilter = DateFilter::all;
    QList<TaskStatus> collapsed { TaskStatus::done, TaskStatus::cancelled };
    std::optional<TaskStatus> renaming;
    QString draftName;

    const QString &laneOrder() const { return m_laneOrder; }
    // Shows the order at once and stores it; false when the user defaults could not be written.
    bool setLaneOrder(const QString &order);

    // The cases in the order the pick lists offer them, their raw values (the case names) and
    // their looked-up labels.
    static constexpr std::array<Mode, 2> modes() { return { Mode::kanban, Mode::list }; }
    static constexpr std::array<SortKey, 3> sortKeys()
    {
        return { SortKey::priority, SortKey::date, SortKey::title };
    }
    static constexpr std::array<PriorityFilter, 3> priorityFilters()
    {
        return { PriorityFilter::all, PriorityFilter::highPlus, PriorityFilter::mediumPlus };
    }
    static constexpr std::array<DateFilter, 6> dateFilters()
    {
        return { DateFilter::all, DateFilter::overdue, DateFilter::dueToday, DateFilter::dueWeek,
            DateFilter::hasDate, DateFilter::noDate };
    }
    static QString rawValue(Mode v);
    static QString rawValue(SortKey v);
    static QString rawValue(PriorityFilter v);
    static QString rawValue(DateFilter v);
    static QString label(SortKey v);
    static QString label(PriorityFilter v);
    static QString label(DateFilter v);
    static QString title(GroupId id);
    // The case whose raw value this is; none for any other text.
    template<typename E> static std::optional<E> fromRaw(const QString &raw);

private:
    // What one task of the list contributes to the overview.
    struct Facts
    {
        TaskStatus status;
        int priority = 0;
        QString date; // as written; null when the task has none
        QString lowerTitle; // display title in lower case
        int dateRank = 0; // order of the date texts, a missing date as "9999"
    };
    bool keeps(const Facts &f, const QString &query, const QString &today, const QString &weekEnd) const;
    void sortBase(QList<qsizetype> &kept) const;
    // The display titles' ranks in the current locale, taken at the first title sort.
    const QList<int> &titleRanks() const;

    Clock m_clock;
    TaskRefList m_all;
    QList<Facts> m_facts;
    QList<QString> m_displayTitles;
    mutable QList<int> m_titleRanks;
    mutable QString m_titleRanksLocale;
    QString m_laneOrder;
};

template<typename E> std::optional<E> TaskOverviewModel::fromRaw(const QString &raw)
{
    auto find = [&raw](const auto &cases) -> std::optional<E> {
        for (E v : cases)
            if (rawValue(v) == raw)
                return v;
        return std::nullopt;
    };
    if constexpr (std::is_same_v<E, Mode>)
        return find(modes());
    else if constexpr (std::is_same_v<E, SortKey>)
        return find(sortKeys());
    else if constexpr (std::is_same_v<E, PriorityFilter>)
        return find(priorityFilters());
    else
        return find(dateFilters());
}

} // namespace mirvo
