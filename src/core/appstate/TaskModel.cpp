#include "core/appstate/TaskModel.h"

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

void TaskModel::moveTo(const std::shared_ptr<const TaskStore> &store)
{
    if (!store)
        return;
    const auto move = [&store](auto &list) {
        if (list.store() && list.store() != store && list.store()->generation() == store->generation())
            list = list.over(store);
    };
    move(m_all);
    move(m_allOpen);
    move(m_today);
    move(m_overdue);
    move(m_inbox);
    move(m_tracked);
}

} // namespace mirvo
