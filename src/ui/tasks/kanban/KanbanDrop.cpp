/*
 * Decides whether a lane takes dropped text and passes the named task's new status to the task
 * edits; the MIME overload unwraps its text for the other one.
 */
#include "ui/tasks/kanban/KanbanDrop.h"

#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/TaskToken.h"

#include <QMimeData>

namespace mirvo::KanbanDrop {

bool accepts(const QMimeData *data)
{
    return carriesTaskToken(data);
}

bool drop(const TaskActionPorts &ports, const QStringList &texts, TaskStatus lane)
{
    // Emptiness is tested first, as first() needs an element.
    if (texts.isEmpty() || !isTaskToken(texts.first()))
        return false;
    if (const auto task = ports.timeBlocking.task(texts.first()))
        ports.taskEdits.setTaskStatus(*task, lane);
    return true;
}

bool drop(const TaskActionPorts &ports, const QMimeData *data, TaskStatus lane)
{
    if (!data || !data->hasText())
        return false;
    return drop(ports, QStringList { data->text() }, lane);
}

} // namespace mirvo::KanbanDrop
