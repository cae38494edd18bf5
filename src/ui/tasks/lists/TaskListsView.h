#pragma once

#include "ui/tasks/lists/TaskListItems.h"

#include <QWidget>

namespace mirvo {

class AppState;
class TaskListCanvas;
class TaskSearchBar;

// The task lists of the planning panel and of planning mode's sidebar: the search and sort bar
// above the groups of the selected tab (overdue and today, or the inbox), or of a search over all
// open tasks. Search, sort and tab are the navigation's, so every list on screen shows the same.
// The groups are made anew from the published lists whenever they or the options change, at most
// once per turn of the event loop, and only while the lists are on screen.
class TaskListsView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskListsView(AppState &state, QWidget *parent = nullptr);

    const TaskListItems &items() const { return m_items; }
    TaskSearchBar &searchBar() { return *m_bar; }
    TaskListCanvas &canvas() { return *m_canvas; }
    // Makes the groups now (what the deferred refresh runs).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();

    AppState &m_state;
    TaskListItems m_items;
    TaskSearchBar *m_bar;
    TaskListCanvas *m_canvas;
    bool m_stale = true;
    bool m_queued = false;
};

} // namespace mirvo
