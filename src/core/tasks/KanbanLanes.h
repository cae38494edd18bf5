#pragma once

#include "core/tasks/TaskStatus.h"

#include <QList>
#include <QString>

namespace mirvo {

// The Kanban lane order as one text of lane keys ("open,inProgress,onHold,done,cancelled"), stored
// in the user defaults; a lane whose key is missing is hidden.
namespace KanbanLanes {

inline constexpr const char *kDefaultsKey = "mirvo.kanbanLanes";
inline constexpr const char *kDefaultOrder = "open,inProgress,onHold,done,cancelled";

// The visible lanes, left to right; every lane when the text names none.
QList<TaskStatus> columns(const QString &order);
QString raw(const QList<TaskStatus> &lanes);
// The lanes of the default order that `order` leaves out.
QList<TaskStatus> hidden(const QString &order);
// The lane's title when nobody renamed it (an English localisation key).
const char *defaultTitleKey(TaskStatus status);

} // namespace KanbanLanes

} // namespace mirvo
