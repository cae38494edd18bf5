/*
 * Converts between the stored lane text and a list of statuses, and works out which lanes are left
 * out. hidden() builds on columns(), so both share one reading of the text.
 */
#include "core/tasks/KanbanLanes.h"

#include <QStringList>

namespace mirvo::KanbanLanes {

// Keys are compared exactly: " done" or "Done" is no lane, and an order naming none shows all.
QList<TaskStatus> columns(const QString &order)
{
    QList<TaskStatus> lanes;
    // The order of the text is kept and unknown keys are dropped: "done,x,open" gives done, then
    // open. A repeated key yields its lane twice.
    for (const QString &part : order.split(u',', Qt::SkipEmptyParts)) {
        if (const auto status = TaskStatus::fromRaw(part))
            lanes << *status;
    }
    if (lanes.isEmpty()) {
        for (TaskStatus s : TaskStatus::allCases())
            lanes << s;
    }
    return lanes;
}

// An empty list becomes an empty text, which columns() reads back as all lanes, not as none.
QString raw(const QList<TaskStatus> &lanes)
{
    QStringList keys;
    for (TaskStatus s : lanes)
        keys << s.rawValue();
    return keys.join(u',');
}

QList<TaskStatus> hidden(const QString &order)
{
    // When the text names no lane, columns() returns them all and nothing counts as hidden.
    const QList<TaskStatus> shown = columns(order);
    QList<TaskStatus> out;
    for (TaskStatus s : TaskStatus::allCases()) {
        if (!shown.contains(s))
            out << s;
    }
    return out;
}

const char *defaultTitleKey(TaskStatus status)
{
    switch (status) {
    case TaskStatus::open:
        return "Open";
    case TaskStatus::inProgress:
        return "In progress";
    case TaskStatus::onHold:
        return "Delegated / on hold";
    case TaskStatus::done:
        return "Done";
    case TaskStatus::cancelled:
        return "Cancelled";
    }
    return "Open";
}

} // namespace mirvo::KanbanLanes
