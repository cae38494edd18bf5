/*
 * Turns the published task lists and the current options into the flat run of headers and rows
 * that a canvas draws. A rebuild takes either a search over the open tasks or the lists of the
 * selected tab, makes groups of them, then flattens the groups so that one index leads to a group
 * and a row in it. Tab groups hold sorted references into the store, search groups hold whole
 * tasks. The options of the last rebuild are kept, because the sort and the empty message read
 * them.
 */
#include "ui/tasks/lists/TaskListItems.h"

#include "core/appstate/TaskModel.h"
#include "core/appstate/TaskStore.h"
#include "core/i18n/Localization.h"
#include "ui/tasks/lists/TaskGroupHeader.h"

namespace mirvo {

TaskListItems::Lists TaskListItems::Lists::of(const TaskModel &tasks)
{
    return Lists { tasks.allOpen(), tasks.today(), tasks.overdue(), tasks.inbox() };
}

// Branches as rebuild does, so that the number describes the lists a rebuild with the same options
// would read.
qsizetype TaskListItems::Lists::weight(const Options &options) const
{
    if (TaskListModel::filters(options.search))
        return allOpen.size();
    return options.tab == TaskTab::today ? overdue.size() + today.size() : inbox.size();
}

void TaskListItems::rebuild(const Lists &tasks, const Options &options)
{
    m_options = options;
    m_groups.clear();
    if (TaskListModel::filters(options.search)) {
        // A search looks at every open task whatever the tab, grouped by due date.
        const QList<VaultTask> found = TaskListModel::filter(tasks.allOpen.toList(), options.search);
        // The groups are bound as non-const so that their task lists can be moved out.
        for (TaskGroup &g :
            TaskListModel::searchGroups(found, options.today, options.sort, options.ascending))
            m_groups << Group { g.id, g.title, g.symbol, {}, std::move(g.tasks) };
    } else if (options.tab == TaskTab::today) {
        addSorted("overdue", "Overdue", "exclamationmark.circle", tasks.overdue);
        addSorted("today", "Today", "sun.max", tasks.today);
    } else {
        addSorted("inbox", "Inbox", "tray", tasks.inbox);
    }
    flatten();
}

void TaskListItems::addSorted(const char *id, const char *title, const char *symbol, const TaskRefList &list)
{
    // An empty list adds no group, so its header does not appear either.
    if (list.isEmpty())
        return;
    QList<TaskRefList::Ref> sorted;
    sorted.reserve(list.size());
    // The order holds positions in the list: 2, 0, 1 puts the third reference first.
    for (qsizetype i : order(list))
        sorted << list.refs().at(i);
    m_groups << Group { QString::fromLatin1(id), L(title), QString::fromLatin1(symbol),
        TaskRefList(list.store(), std::move(sorted)), {} };
}

QList<qsizetype> TaskListItems::order(const TaskRefList &list) const
{
    // Packed keys are read from the stored tasks in place; a task is built only where one does not
    // pack (the title sort, a date in another form), and then the whole list sorts by built keys.
    QList<PackedSortKey> packed;
    packed.reserve(list.size());
    const QList<NoteEntryPtr> &entries = list.store()->entries();
    for (const TaskRefList::Ref &ref : list.refs()) {
        const auto key = TaskListModel::packedKey(entries.at(ref.entry)->tasks, ref.task, m_options.sort);
        if (!key)
            break;
        packed << *key;
    }
    // Fewer keys than tasks means the loop stopped at one that did not pack, so the packed keys
    // are dropped.
    if (packed.size() == list.size())
        return TaskListModel::sortOrder(packed, m_options.ascending);
    packed = {};
    QList<TaskSortKey> keys;
    keys.reserve(list.size());
    for (const VaultTask &t : list)
        keys << TaskListModel::sortKey(t, m_options.sort);
    return TaskListModel::sortOrder(keys, m_options.sort, m_options.ascending);
}

void TaskListItems::flatten()
{
    m_items.clear();
    qsizetype total = 0;
    // A group takes one header and its rows: groups of 2 and 3 tasks make 7 items, with headers at
    // 0 and 3.
    for (const Group &g : m_groups)
        total += 1 + g.size();
    m_items.reserve(total);
    for (int g = 0; g < m_groups.size(); ++g) {
        m_items << Item { g, -1 };
        const int n = int(m_groups[g].size());
        for (int r = 0; r < n; ++r)
            m_items << Item { g, r };
    }
}

int TaskListItems::headerHeight(qsizetype, const QWidget &view) const
{
    return TaskGroupHeader::height(view);
}

void TaskListItems::paintHeader(qsizetype i, QPainter &painter, const QRect &rect, const QWidget &view) const
{
    const Group &g = m_groups.at(item(i).group);
    TaskGroupHeader(g.id, g.title, g.symbol, g.size()).paint(painter, rect, view);
}

QString TaskListItems::emptyMessage() const
{
    if (TaskListModel::filters(m_options.search))
        return L("Nothing found");
    if (m_options.tab == TaskTab::today)
        return L("No tasks for today");
    return L("Inbox is empty — tasks without a date land here");
}

} // namespace mirvo
