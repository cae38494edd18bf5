#pragma once

#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/lists/TaskListItems.h"

#include <QThreadPool>
#include <QWidget>

#include <memory>

namespace mirvo {

class TaskListCanvas;
class TaskSearchBar;

// The task lists of the planning panel and of planning mode's sidebar: the search and sort bar
// above the groups of the selected tab (overdue and today, or the inbox), or of a search over all
// open tasks. Search, sort and tab are the navigation's, so every list on screen shows the same.
// The groups are made anew from the published lists whenever they or the options change, at most
// once per turn of the event loop, and only while the lists are on screen. Groups over many tasks
// are made on a worker thread from the lists as published (which no later publication changes);
// the groups before stay on screen until they arrive, and a newer request supersedes them.
class TaskListsView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskListsView(const TaskPorts &ports, QWidget *parent = nullptr);

    const TaskListItems &items() const { return m_items; }
    TaskSearchBar &searchBar() { return *m_bar; }
    TaskListCanvas &canvas() { return *m_canvas; }
    // Makes the groups now.
    void refresh();
    // Groups over more tasks than this are made on the worker (tests lower it).
    static constexpr qsizetype kBuildHereUpTo = 2000;
    void setBuildHereUpTo(qsizetype tasks) { m_buildHereUpTo = tasks; }
    // Whether groups are being made on the worker.
    bool isBuilding() const { return m_building != 0; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    // What the deferred refresh runs: the groups made here, or on the worker when they are many.
    void rebuild();
    TaskListItems::Options options() const;

    TaskPorts m_ports;
    TaskListItems m_items;
    TaskSearchBar *m_bar;
    TaskListCanvas *m_canvas;
    bool m_stale = true;
    bool m_queued = false;
    qsizetype m_buildHereUpTo = kBuildHereUpTo;
    quint64 m_lastBuild = 0; // the newest request given to the worker
    quint64 m_building = 0; // that request while it is under way, else 0
    // Last, so that it is gone (its work done) before the rest of the view.
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace mirvo
