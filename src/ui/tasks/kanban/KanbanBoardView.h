#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/tasks/TaskStatus.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/kanban/KanbanLaneSplit.h"
#include "ui/tasks/lanes/LaneBindings.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace mirvo {

class KanbanLane;
class KanbanStrip;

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
    static constexpr int kLaneSpacing = 12;
    static constexpr int kPadX = 16;
    static constexpr int kPadTop = 4;
    static constexpr int kPadBottom = 16;
    // What the lanes leave of the board's height: the paddings and the horizontal scroll bar.
    static constexpr int kHeightReserve = 28;
    static constexpr int kMinLaneHeight = 140;

    KanbanBoardView(const TaskPorts &ports, LaneBindings bindings, QWidget *parent = nullptr);

    // The tasks to show, already searched, filtered and sorted.
    void setTasks(const TaskRefList &tasks);
    void setCollapsed(const QList<TaskStatus> &collapsed);
    // The lane order (or a lane's title or colour) changed.
    void relayout();

    // The board's tasks with the status, in the board's order.
    TaskRefList items(TaskStatus status) const;

    // The height of a lane on a board of the given height.
    static int laneHeight(int available);
    const QList<TaskStatus> &collapsed() const { return m_collapsed; }
    // The lanes as shown, left to right.
    const QList<TaskStatus> &columns() const { return m_columns; }
    // The lane drawn expanded, or collapsed, for a status; none when it is drawn the other way or
    // hidden.
    KanbanLane *lane(TaskStatus status) const;
    KanbanStrip *strip(TaskStatus status) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void fillLanes();
    void applyHeight();
    void changeCollapsed(TaskStatus status, bool collapse);
    void openNewTask(TaskStatus status);

    TaskPorts m_ports;
    LaneBindings m_bindings;
    TaskRefList m_tasks;
    QList<TaskStatus> m_collapsed;
    QList<TaskStatus> m_columns;
    QList<TaskStatus> m_collapsedShown; // the collapsed lanes the widgets were built for
    KanbanLaneSplit m_split;
    KanbanLaneSplit::Lanes m_refs; // the tasks' places by status
    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QList<QWidget *> m_lanes;
};

} // namespace mirvo
