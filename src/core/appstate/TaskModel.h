#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/appstate/TrackedTasks.h"

#include <QObject>

namespace mirvo {

// The published task lists of the window app, as places in the note entries of the index build
// that listed them. The planning refresh is their only writer; views observe the change signals.
class TaskModel : public QObject
{
    Q_OBJECT
public:
    using TaskList = TaskRefList;
    using TrackedMap = TrackedTasks;

    explicit TaskModel(QObject *parent = nullptr);

    const TaskList &all() const { return m_all; }
    const TaskList &allOpen() const { return m_allOpen; }
    const TaskList &today() const { return m_today; }
    const TaskList &overdue() const { return m_overdue; }
    const TaskList &inbox() const { return m_inbox; }
    const TrackedMap &tracked() const { return m_tracked; }

    void setAll(const TaskList &v);
    void setAllOpen(const TaskList &v);
    void setToday(const TaskList &v);
    void setOverdue(const TaskList &v);
    void setInbox(const TaskList &v);
    void setTracked(const TrackedMap &v);
    // Each list over the store's entries when they hold the same tasks at every place as its own
    // do (a store of the same generation), without a signal: nothing shown changes, but the note
    // entries a newer build replaced are let go.
    void moveTo(const std::shared_ptr<const TaskStore> &store);

signals:
    void allChanged();
    void allOpenChanged();
    void todayChanged();
    void overdueChanged();
    void inboxChanged();
    void trackedChanged();

private:
    TaskList m_all;
    TaskList m_allOpen;
    TaskList m_today;
    TaskList m_overdue;
    TaskList m_inbox;
    TrackedMap m_tracked;
};

} // namespace mirvo
