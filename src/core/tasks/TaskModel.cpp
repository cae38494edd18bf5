#include "core/tasks/TaskModel.h"

namespace mirvo {

TaskModel::TaskModel(QObject *parent)
    : QObject(parent)
{ }

// Every assignment notifies, also one with an equal value: deciding whether a list changed is the
// planning refresh's job.
void TaskModel::setAll(const TaskList &v)
{
    m_all = v;
    emit allChanged();
}

void TaskModel::setAllOpen(const TaskList &v)
{
    m_allOpen = v;
    emit allOpenChanged();
}

void TaskModel::setToday(const TaskList &v)
{
    m_today = v;
    emit todayChanged();
}

void TaskModel::setOverdue(const TaskList &v)
{
    m_overdue = v;
    emit overdueChanged();
}

void TaskModel::setInbox(const TaskList &v)
{
    m_inbox = v;
    emit inboxChanged();
}

void TaskModel::setTracked(const TrackedMap &v)
{
    m_tracked = v;
    emit trackedChanged();
}

} // namespace mirvo
