/*
 * Each setter stores its list before it emits, so a directly connected slot that calls the getter
 * already sees the new one, while moveTo() exchanges the store behind the lists and emits nothing.
 */
#include "core/appstate/TaskModel.h"

namespace mirvo {

TaskModel::TaskModel(QObject *parent)
    : QObject(parent)
{ }

// Every assignment notifies unless told not to, also one with an equal value: deciding whether a list changed
// is the planning refresh's job.
void TaskModel::setAll(const TaskList &v, Notice notice)
{
    m_all = v;
    if (notice == Notice::send)
        emit allChanged();
}

void TaskModel::setAllOpen(const TaskList &v, Notice notice)
{
    m_allOpen = v;
    if (notice == Notice::send)
        emit allOpenChanged();
}

void TaskModel::setToday(const TaskList &v, Notice notice)
{
    m_today = v;
    if (notice == Notice::send)
        emit todayChanged();
}

void TaskModel::setOverdue(const TaskList &v, Notice notice)
{
    m_overdue = v;
    if (notice == Notice::send)
        emit overdueChanged();
}

void TaskModel::setInbox(const TaskList &v, Notice notice)
{
    m_inbox = v;
    if (notice == Notice::send)
        emit inboxChanged();
}

void TaskModel::setTracked(const TrackedMap &v, Notice notice)
{
    m_tracked = v;
    if (notice == Notice::send)
        emit trackedChanged();
}

// A null store leaves every list as it is.
void TaskModel::moveTo(const std::shared_ptr<const TaskStore> &store)
{
    if (!store)
        return;
    const auto move = [&store](auto &list) {
        // A list without a store has nothing to let go, and one already over this store needs no
        // work. A different generation may hold other tasks at the same places, so such a list
        // waits for its setter.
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
