/*
 * Filters, sorts and groups tasks by their index instead of moving the tasks themselves. setTasks
 * fills m_facts and m_displayTitles in list order, and one index addresses these, the title ranks
 * and the refs of m_all alike, so their order must stay in step. evaluate reads the clock once,
 * passes the facts through keeps, lets sortBase order the surviving indexes and then deals them
 * out. Base list, Done section and groups therefore share one sort order.
 */
#include "core/appstate/TaskOverviewModel.h"

#include "core/i18n/Localization.h"
#include "core/tasks/KanbanLanes.h"
#include "platform/settings/UserDefaults.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>
#include <numeric>

namespace mirvo {

namespace {

// A missing date sorts after every written one.
const QString &noDateKey()
{
    static const QString key = QStringLiteral("9999");
    return key;
}

QString dayText(const QDate &day)
{
    // The C locale gives plain zero-padded digits, so days can be compared as text: "2025-03-09"
    // comes before "2025-03-10".
    return QLocale::c().toString(day, QStringLiteral("yyyy-MM-dd"));
}

// Blanks and tabs only: a line break typed into the search stays part of it.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    // For text made of blanks only, both ends meet and the result is empty, which keeps takes as
    // no search at all.
    return text.mid(from, to - from);
}

QString displayTitleOf(const QString &title)
{
    // The wikilink patterns cost more than everything else a task contributes; most titles have none.
    return title.contains(QLatin1String("[[")) ? VaultTask::displayTitle(title) : title;
}

} // namespace

TaskOverviewModel::TaskOverviewModel(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    // isValid tells a value never stored from a stored empty text; the latter is taken over as the
    // lane order.
    const QVariant stored
        = platform::UserDefaults::standard().value(QString::fromLatin1(KanbanLanes::kDefaultsKey));
    m_laneOrder = stored.isValid() ? stored.toString() : QString::fromLatin1(KanbanLanes::kDefaultOrder);
}

void TaskOverviewModel::setTasks(const TaskRefList &all)
{
    m_all = all;
    m_facts.clear();
    m_facts.reserve(all.size());
    m_displayTitles.clear();
    m_displayTitles.reserve(all.size());
    // Needed even when the new list has as many tasks as the old one: titleRanks goes by the size
    // and would otherwise reuse ranks of other titles.
    m_titleRanks.clear();
    // Collects the distinct dates in text order; the numbers follow once all are known. For
    // 2025-03-10, none, 2025-03-01 and 2025-03-10 again, the tasks get the ranks 1, 2, 0 and 1.
    std::map<QString, int> dates;
    for (const VaultTask &task : all) {
        Facts f;
        f.status = task.status;
        f.priority = task.priority.rawValue();
        if (task.date)
            f.date = *task.date;
        const QString display = displayTitleOf(task.title);
        f.lowerTitle = display.toLower();
        m_displayTitles << display;
        dates.emplace(task.date ? *task.date : noDateKey(), 0);
        m_facts << std::move(f);
    }
    int rank = 0;
    for (auto &entry : dates)
        entry.second = rank++;
    for (Facts &f : m_facts)
        f.dateRank = dates.at(f.date.isNull() ? noDateKey() : f.date);
}

std::pair<QString, QString> TaskOverviewModel::referenceDays() const
{
    // One reading of the clock serves both days, so they cannot fall on different sides of
    // midnight.
    const QDate today = m_clock().date();
    const QDate weekEnd = today.addDays(7);
    // Where the calendar cannot count seven days on, the week ends today.
    return { dayText(today), dayText(weekEnd.isValid() ? weekEnd : today) };
}

bool TaskOverviewModel::keeps(
    const Facts &f, const QString &query, const QString &today, const QString &weekEnd) const
{
    // The query must come in lower case and trimmed, as evaluate passes it; the titles were
    // lowered in setTasks.
    if (!query.isEmpty() && !f.lowerTitle.contains(query))
        return false;
    switch (priorityFilter) {
    case PriorityFilter::all:
        break;
    case PriorityFilter::highPlus:
        if (f.priority < int(TaskPriority::high))
            return false;
        break;
    case PriorityFilter::mediumPlus:
        if (f.priority < int(TaskPriority::medium))
            return false;
        break;
    }
    const bool dated = !f.date.isNull();
    switch (dateFilter) {
    case DateFilter::all:
        return true;
    case DateFilter::overdue:
        // A finished or cancelled task is never overdue, however old its date. The other date
        // filters do not look at the status.
        return dated && f.date < today && f.status.isOpen();
    case DateFilter::dueToday:
        return dated && f.date == today;
    case DateFilter::dueWeek:
        // Both ends count: with today 2025-03-10 and the week's end 2025-03-17, tasks of either
        // day stay and one of 2025-03-18 goes.
        return dated && !(f.date < today) && !(f.date > weekEnd);
    case DateFilter::hasDate:
        return dated;
    case DateFilter::noDate:
        return !dated;
    }
    return true;
}

const QList<int> &TaskOverviewModel::titleRanks() const
{
    const QLocale locale;
    // Ranks hold for one list and one default locale. setTasks empties them for a new list, and a
    // changed locale name has them taken again here.
    if (m_titleRanks.size() == m_facts.size() && m_titleRanksLocale == locale.name())
        return m_titleRanks;
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sort keys make the ranking cheap, but in the C locale they keep case apart; there the
    // comparison itself is cheap.
    std::function<int(qsizetype, qsizetype)> compare;
    // Declared outside the branch because `compare` refers to it and is still called after the
    // branch ends.
    QList<QCollatorSortKey> keys;
    if (locale.language() == QLocale::C) {
        compare = [this, &collator](qsizetype a, qsizetype b) {
            return collator.compare(m_displayTitles.at(a), m_displayTitles.at(b));
        };
    } else {
        keys.reserve(m_displayTitles.size());
        for (const QString &title : m_displayTitles)
            keys << collator.sortKey(title);
        compare = [&keys](qsizetype a, qsizetype b) { return keys.at(a).compare(keys.at(b)); };
    }
    QList<qsizetype> order(m_displayTitles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&compare](qsizetype a, qsizetype b) { return compare(a, b) < 0; });
    m_titleRanks.fill(0, order.size());
    int rank = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Titles that compare equal share a rank, so three titles of which the first two are equal
        // get 0, 0 and 1.
        if (i > 0 && compare(order.at(i - 1), order.at(i)) != 0)
            ++rank;
        // Turns the sorted order round: `order` tells which title stands at a place, the ranks
        // tell which place a title has.
        m_titleRanks[order.at(i)] = rank;
    }
    m_titleRanksLocale = locale.name();
    return m_titleRanks;
}

void TaskOverviewModel::sortBase(QList<qsizetype> &kept) const
{
    switch (sortBy) {
    case SortKey::priority:
        // Highest priority first, then the earlier date, with undated tasks last through their
        // rank. Remaining ties keep the published order, because the sort is stable.
        std::stable_sort(kept.begin(), kept.end(), [this](qsizetype a, qsizetype b) {
            const Facts &fa = m_facts.at(a);
            const Facts &fb = m_facts.at(b);
            if (fa.priority != fb.priority)
                return fa.priority > fb.priority;
            return fa.dateRank < fb.dateRank;
        });
        return;
    case SortKey::date:
        std::stable_sort(kept.begin(), kept.end(),
            [this](qsizetype a, qsizetype b) { return m_facts.at(a).dateRank < m_facts.at(b).dateRank; });
        return;
    case SortKey::title: {
        const QList<int> &ranks = titleRanks();
        std::stable_sort(kept.begin(), kept.end(),
            [&ranks](qsizetype a, qsizetype b) { return ranks.at(a) < ranks.at(b); });
        return;
    }
    }
}

TaskOverviewModel::Evaluation TaskOverviewModel::evaluate() const
{
    const auto [today, weekEnd] = referenceDays();
    // Lowered to match the lowered titles, so "PLAN " finds what "plan" finds.
    const QString query = trimBlanks(filter.toLower());
    QList<qsizetype> kept;
    kept.reserve(m_facts.size());
    for (qsizetype i = 0; i < m_facts.size(); ++i)
        if (keeps(m_facts.at(i), query, today, weekEnd))
            kept << i;
    sortBase(kept);

    const QList<TaskRefList::Ref> &allRefs = m_all.refs();
    QList<TaskRefList::Ref> base;
    base.reserve(kept.size());
    std::array<QList<TaskRefList::Ref>, 5> grouped;
    QList<TaskRefList::Ref> done;
    Evaluation out;
    for (qsizetype i : kept) {
        const Facts &f = m_facts.at(i);
        // Indexes from `kept` are valid here because m_facts has one entry per ref of m_all, in
        // the same order.
        const TaskRefList::Ref ref = allRefs.at(i);
        base << ref;
        if (f.status == TaskStatus::done)
            done << ref;
        // Cancelled tasks stand only on the board.
        if (!f.status.isOpen())
            continue;
        // Counts only open tasks that passed the search and filters, not all open ones.
        ++out.openCount;
        GroupId id = GroupId::noDate;
        if (!f.date.isNull()) {
            // The first match decides. With today 2025-03-10, the 9th is overdue, the 10th today,
            // the 11th to the 17th this week and the 18th later.
            if (f.date < today)
                id = GroupId::overdue;
            else if (f.date == today)
                id = GroupId::today;
            else if (!(f.date > weekEnd))
                id = GroupId::thisWeek;
            else
                id = GroupId::later;
        }
        grouped[std::size_t(id)] << ref;
    }
    out.base = TaskRefList(m_all.store(), std::move(base));
    // Runs in the order of GroupId, which is thus the order of the sections; an empty group is
    // left out. The array's size has to match the number of cases.
    for (std::size_t g = 0; g < grouped.size(); ++g)
        if (!grouped[g].isEmpty())
            out.groups << Group { GroupId(g), title(GroupId(g)), TaskRefList(m_all.store(), grouped[g]) };
    out.doneTasks = TaskRefList(m_all.store(), std::move(done));
    return out;
}

bool TaskOverviewModel::filtersActive() const
{
    return priorityFilter != PriorityFilter::all || dateFilter != DateFilter::all;
}

void TaskOverviewModel::resetFilters()
{
    priorityFilter = PriorityFilter::all;
    dateFilter = DateFilter::all;
    filter.clear();
}

bool TaskOverviewModel::setLaneOrder(const QString &order)
{
    // Set before storing, so the new order stays in force here even when the write fails.
    m_laneOrder = order;
    return platform::UserDefaults::standard().setValue(QString::fromLatin1(KanbanLanes::kDefaultsKey), order);
}

QString TaskOverviewModel::rawValue(Mode v)
{
    return v == Mode::kanban ? QStringLiteral("kanban") : QStringLiteral("list");
}

QString TaskOverviewModel::rawValue(SortKey v)
{
    // Read by the case's number, so the texts must follow the enum's order. fromRaw compares
    // against them, and a changed text would no longer find its case.
    static const char *const raw[] = { "priority", "date", "title" };
    return QString::fromLatin1(raw[int(v)]);
}

QString TaskOverviewModel::rawValue(PriorityFilter v)
{
    static const char *const raw[] = { "all", "highPlus", "mediumPlus" };
    return QString::fromLatin1(raw[int(v)]);
}

QString TaskOverviewModel::rawValue(DateFilter v)
{
    static const char *const raw[] = { "all", "overdue", "dueToday", "dueWeek", "hasDate", "noDate" };
    return QString::fromLatin1(raw[int(v)]);
}

QString TaskOverviewModel::label(SortKey v)
{
    // Lookup keys in the enum's order; they go through L at each call, so no translated text is
    // kept.
    static const char *const keys[] = { "Priority", "Date", "Title" };
    return L(keys[int(v)]);
}

QString TaskOverviewModel::label(PriorityFilter v)
{
    static const char *const keys[] = { "All priorities", "High and above", "Medium and above" };
    return L(keys[int(v)]);
}

QString TaskOverviewModel::label(DateFilter v)
{
    static const char *const keys[]
        = { "All due dates", "Overdue", "Due today", "Due this week", "Has date", "No date" };
    return L(keys[int(v)]);
}

QString TaskOverviewModel::title(GroupId id)
{
    // Must list the groups in GroupId order, since evaluate turns its array position into the id
    // passed here.
    static const char *const keys[] = { "Overdue", "Today", "This week", "Later", "No date" };
    return L(keys[int(id)]);
}

} // namespace mirvo
