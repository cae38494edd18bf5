#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/appstate/TaskTab.h"
#include "core/tasks/TaskListModel.h"
#include "ui/tasks/lists/TaskListSource.h"

#include <QList>
#include <QString>

namespace mirvo {

class TaskModel;

// What the task lists show: the groups of the selected tab, or of a search over all open tasks,
// flattened into headers and rows. A row is a place in a published list; its task is built only
// when it is read, so a tab of thousands of overdue tasks costs one sort key per task.
class TaskListItems : public TaskListSource
{
public:
    struct Group
    {
        QString id;
        QString title;
        QString symbol;
        // Tab groups keep places in the published lists; search groups the tasks the filter built.
        TaskRefList refs;
        QList<VaultTask> values;
        qsizetype size() const { return values.isEmpty() ? refs.size() : values.size(); }
        VaultTask at(qsizetype i) const { return values.isEmpty() ? refs.at(i) : values.at(i); }
    };
    // A header (row -1) or a row of a group.
    struct Item
    {
        int group = 0;
        int row = -1;
        bool isHeader() const { return row < 0; }
    };
    struct Options
    {
        TaskTab tab = TaskTab::today;
        QString search;
        TaskSort sort = TaskSort::date;
        bool ascending = true;
        QString today; // "yyyy-MM-dd"
    };

    // The published lists the groups are made of. A copy shares the lists' data and holds their
    // note entries, so it may be read on another thread while newer lists are published.
    struct Lists
    {
        TaskRefList allOpen;
        TaskRefList today;
        TaskRefList overdue;
        TaskRefList inbox;
        static Lists of(const TaskModel &tasks);
        // How many tasks the groups of the options look at.
        qsizetype weight(const Options &options) const;
    };

    void rebuild(const Lists &lists, const Options &options);
    void rebuild(const TaskModel &tasks, const Options &options) { rebuild(Lists::of(tasks), options); }

    const QList<Group> &groups() const { return m_groups; }
    qsizetype count() const { return m_items.size(); }
    Item item(qsizetype i) const { return m_items.at(i); }
    VaultTask task(Item item) const { return m_groups.at(item.group).at(item.row); }
    // The line shown in place of the groups when there are none.
    QString emptyMessage() const override;

    qsizetype itemCount() const override { return count(); }
    bool isHeader(qsizetype i) const override { return item(i).isHeader(); }
    VaultTask taskAt(qsizetype i) const override { return task(item(i)); }
    int headerHeight(qsizetype i, const QWidget &view) const override;
    void paintHeader(qsizetype i, QPainter &painter, const QRect &rect, const QWidget &view) const override;

private:
    void addSorted(const char *id, const char *title, const char *symbol, const TaskRefList &list);
    // The places of the list's tasks in the order of the options' sort.
    QList<qsizetype> order(const TaskRefList &list) const;
    void flatten();

    Options m_options;
    QList<Group> m_groups;
    QList<Item> m_items;
};

} // namespace mirvo
