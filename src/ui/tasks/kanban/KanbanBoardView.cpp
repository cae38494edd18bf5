#include "ui/tasks/kanban/KanbanBoardView.h"

namespace mirvo {

KanbanBoardView::KanbanBoardView(AppState &state, LaneBindings bindings, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_bindings(std::move(bindings))
{
    setObjectName(QStringLiteral("kanbanBoard"));
}

void KanbanBoardView::setTasks(const TaskRefList &tasks)
{
    m_tasks = tasks;
    update();
}

void KanbanBoardView::setCollapsed(const QList<TaskStatus> &collapsed)
{
    m_collapsed = collapsed;
    update();
}

void KanbanBoardView::relayout()
{
    update();
}

TaskRefList KanbanBoardView::items(TaskStatus status) const
{
    QList<TaskRefList::Ref> refs;
    for (qsizetype i = 0; i < m_tasks.size(); ++i)
        if (m_tasks.at(i).status == status)
            refs.append(m_tasks.refs().at(i));
    return TaskRefList(m_tasks.store(), refs);
}

} // namespace mirvo
