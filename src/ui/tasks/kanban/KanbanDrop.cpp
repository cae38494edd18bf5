#include "ui/tasks/kanban/KanbanDrop.h"

#include "core/appstate/AppState.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/tasks/TaskToken.h"

#include <QMimeData>

namespace mirvo::KanbanDrop {

bool accepts(const QMimeData *data)
{
    return carriesTaskToken(data);
}

bool drop(AppState &state, const QStringList &texts, TaskStatus lane)
{
    if (texts.isEmpty() || !isTaskToken(texts.first()))
        return false;
    if (const auto task = state.timeBlocking().task(texts.first()))
        state.taskEdits().setTaskStatus(*task, lane);
    return true;
}

bool drop(AppState &state, const QMimeData *data, TaskStatus lane)
{
    if (!data || !data->hasText())
        return false;
    return drop(state, QStringList { data->text() }, lane);
}

} // namespace mirvo::KanbanDrop
