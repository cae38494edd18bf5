#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/tasks/TaskStatus.h"
#include "ui/tasks/lanes/LaneBindings.h"

#include <QList>
#include <QWidget>

namespace mirvo {

class AppState;

// The tasks of the overview as a board with one lane per task status, in the user's lane order.
// A task dropped on a lane takes the lane's status in its note; a lane's add button opens the
// new-task sheet with that status; done and cancelled lanes fold into narrow strips.
//
// The overview owns the lane order, the collapsed lanes and the rename dialog: the board reads and
// changes them through the bindings, and the overview hands the results back with setCollapsed()
// and relayout().
class KanbanBoardView : public QWidget
{
    Q_OBJECT
public:
    KanbanBoardView(AppState &state, LaneBindings bindings, QWidget *parent = nullptr);

    // The tasks to show, already searched, filtered and sorted.
    void setTasks(const TaskRefList &tasks);
    void setCollapsed(const QList<TaskStatus> &collapsed);
    // The lane order (or a lane's title or colour) changed.
    void relayout();

    // The board's tasks with the status, in the board's order.
    TaskRefList items(TaskStatus status) const;

private:
    AppState &m_state;
    LaneBindings m_bindings;
    TaskRefList m_tasks;
    QList<TaskStatus> m_collapsed;
};

} // namespace mirvo
