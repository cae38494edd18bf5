/*
 * Holds six task collections that are replaced whole: a setter stores its argument first and then
 * emits the matching signal, so a directly connected slot already reads the new value through the
 * getter.
 */
#pragma once

#include "core/tasks/VaultTask.h"

#include <QHash>
#include <QList>
#include <QObject>

namespace mirvo {

// The published task lists of the window app. The planning refresh is their only writer; views
// observe the change signals.
class TaskModel : public QObject
{
    Q_OBJECT
public:
    using TaskList = QList<VaultTask>;
    using TrackedMap = QHash<QString, VaultTask>;

    explicit TaskModel(QObject *parent = nullptr);

    // The references show whatever the next set call stores; copy the list to keep a snapshot,
    // which Qt's implicit sharing makes cheap.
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

signals:
    // Each setter emits only its own signal, so a slot here can still find the previous m_today or
    // m_overdue.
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
