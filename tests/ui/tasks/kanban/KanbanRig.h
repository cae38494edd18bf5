#pragma once

#include "../../UiRig.h"
#include "../../planning/mode/Drops.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"

#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/kanban/KanbanBoardView.h"
#include "ui/tasks/kanban/KanbanCardList.h"
#include "ui/tasks/kanban/KanbanLane.h"
#include "ui/tasks/kanban/KanbanStrip.h"
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace mirvo::test {

// A board over a temporary vault, fed with every indexed task whenever the index publishes, as the
// task overview feeds it; the bindings stand in for the overview's lane order and collapsed lanes.
struct KanbanRig : UiRig
{
    QString order = QStringLiteral("open,inProgress,onHold,done,cancelled");
    QList<QList<TaskStatus>> collapsedWritten;
    std::unique_ptr<KanbanBoardView> board;

    KanbanBoardView &show(const QList<TaskStatus> &collapsed = { TaskStatus::done, TaskStatus::cancelled },
        QSize size = QSize(1400, 600))
    {
        if (!state)
            start();
        LaneBindings bindings;
        bindings.laneOrder = [this] { return order; };
        bindings.setLaneOrder = [this](const QString &o) {
            order = o;
            board->relayout();
        };
        bindings.setCollapsed = [this](const QList<TaskStatus> &c) {
            collapsedWritten.append(c);
            board->setCollapsed(c);
        };
        bindings.setRenaming = [](std::optional<TaskStatus>) {};
        bindings.setDraftName = [](const QString &) {};
        board = std::make_unique<KanbanBoardView>(taskPortsOf(*state), bindings);
        board->setCollapsed(collapsed);
        board->setTasks(state->tasks().all());
        QObject::connect(&state->tasks(), &TaskModel::allChanged, board.get(),
            [this] { board->setTasks(state->tasks().all()); });
        board->resize(size);
        board->show();
        QCoreApplication::processEvents();
        return *board;
    }

    // The indexed task with this title.
    VaultTask task(const QString &title) const
    {
        for (const VaultTask &t : state->tasks().all())
            if (t.title == title)
                return t;
        ADD_FAILURE() << "no task " << title.toStdString();
        return {};
    }

    QStringList titles(TaskStatus status) const
    {
        QStringList list;
        for (const VaultTask &t : board->items(status))
            list << t.title;
        return list;
    }

    // Drops text in the middle of the lane, or of its strip when it is collapsed; then waits for
    // the refresh a status change starts.
    bool drop(TaskStatus lane, const QString &text)
    {
        QWidget *target = board->lane(lane);
        if (!target)
            target = board->strip(lane);
        if (!target) {
            ADD_FAILURE() << "no lane " << lane.rawValue().toStdString();
            return false;
        }
        const bool accepted = dropText(target, text, QPointF(target->rect().center()));
        settle();
        return accepted;
    }

    void settle() const
    {
        waitFor([this] { return !state->planning().isRunning(); });
        QCoreApplication::processEvents();
    }
};

} // namespace mirvo::test
