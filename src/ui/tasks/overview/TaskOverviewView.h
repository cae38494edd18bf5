#pragma once

#include "core/appstate/TaskOverviewModel.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"
#include "ui/tasks/lanes/LaneBindings.h"
#include "ui/tasks/overview/LaneRenameDialog.h"
#include "ui/tasks/overview/OverviewListItems.h"
#include "ui/tasks/overview/OverviewToolRow.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace mirvo {

class KanbanBoardView;
class OverviewEmptyState;
class OverviewHeader;
class PickList;
class TaskListCanvas;

// Every task of every vault in the note pane, while the sidebar's task scope is chosen: a header
// with the open count, the mode switch and the lanes menu, a row of search, filter and sort
// controls, and below them the Kanban board or the list grouped by due date. It is made afresh on
// each visit, so its choices start over; only the lane order lives on, in the user defaults.
// Every publication of the task list, and every choice, redraws it from the model.
class TaskOverviewView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskOverviewView(const TaskPorts &ports, QWidget *parent = nullptr);
    ~TaskOverviewView() override;

    TaskOverviewModel &model() { return m_model; }
    // Evaluates the model and redraws now (what a change schedules for the next turn of the loop).
    void refresh();
    void setMode(TaskOverviewModel::Mode mode);

    // "board", "list" or "empty".
    QString shownContent() const;
    OverviewHeader &header() { return *m_header; }
    OverviewToolRow &toolRow() { return *m_toolRow; }
    KanbanBoardView *board() const { return m_board; }
    TaskListCanvas &listCanvas() { return *m_canvas; }
    const OverviewListItems &listItems() const { return m_listItems; }
    OverviewEmptyState &emptyState() { return *m_empty; }
    // The open pick list of a chip, the rename dialog and the clean-up sheet; none while closed.
    PickList *pickList() const;
    Popover *popover() const { return m_popover; }
    LaneRenameDialog *renameDialog() const { return m_rename; }
    TaskCleanupSheet *cleanupSheet() const { return m_cleanup; }
    const LaneBindings &laneBindings() const { return m_lanes; }

private:
    LaneBindings makeLaneBindings();
    void scheduleRefresh();
    void toggleDone();
    void openPickList(OverviewToolRow::ChipKind kind);
    void openRenameDialog();
    void finishRename();
    void openCleanup();
    void showBoard(const TaskRefList &tasks);
    void dropBoard();

    TaskPorts m_ports;
    TaskOverviewModel m_model;
    LaneBindings m_lanes;
    OverviewListItems m_listItems;
    OverviewHeader *m_header;
    OverviewToolRow *m_toolRow;
    QStackedWidget *m_stack;
    TaskListCanvas *m_canvas;
    OverviewEmptyState *m_empty;
    KanbanBoardView *m_board = nullptr;
    QPointer<Popover> m_popover;
    QPointer<LaneRenameDialog> m_rename;
    QPointer<TaskCleanupSheet> m_cleanup;
    bool m_queued = false;
};

} // namespace mirvo
