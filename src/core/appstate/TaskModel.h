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

    // Whether an assignment is announced. A list equal to the one held is taken without a signal
    // (nothing shown changes) so that the lists a later build makes over it compare in constant
    // time and let go of the note entries that build replaced.
    enum class Notice { send, none };

    explicit TaskModel(QObject *parent = nullptr);

    const TaskList &all() const { return m_all; }
    const TaskList &allOpen() const { return m_allOpen; }
    const TaskList &today() const { return m_today; }
    const TaskList &overdue() const { return m_overdue; }
    const TaskList &inbox() const { return m_inbox; }
    const TrackedMap &tracked() const { return m_tracked; }

    void setAll(const TaskList &v, Notice notice = Notice::send);
    void setAllOpen(const TaskList &v, Notice notice = Notice::send);
    void setToday(const TaskList &v, Notice notice = Notice::send);
    void setOverdue(const TaskList &v, Notice notice = Notice::send);
    void setInbox(const TaskList &v, Notice notice = Notice::send);
    void setTracked(const TrackedMap &v, Notice notice = Notice::send);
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
