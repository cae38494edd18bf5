#pragma once

#include "core/tasks/TaskStatus.h"

#include <QString>
#include <QStringList>

class QMimeData;

namespace mirvo {

struct TaskActionPorts;

// What a lane does with dropped text. Any program can drop text on the board, so only the first
// text counts, and only a task token is taken; the task it names is rebuilt from the note on disk
// (a token naming no task of an open vault is taken and does nothing), and then given the lane's
// status, which writes nothing when it already has it.
namespace KanbanDrop {

// Whether a drag carries text a lane would take (for the drag's look while it is over a lane).
bool accepts(const QMimeData *data);
// The drop: false when refused.
bool drop(const TaskActionPorts &ports, const QStringList &texts, TaskStatus lane);
bool drop(const TaskActionPorts &ports, const QMimeData *data, TaskStatus lane);

} // namespace KanbanDrop

} // namespace mirvo
