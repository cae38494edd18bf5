#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QHelpEvent;
class QPoint;
class QMenu;
class QWidget;

namespace mirvo {

class OpenNote;
struct TaskActionPorts;
struct VaultTask;

// What a drag, a right click, a click and a hover do with a task drawn in a painted list: the same
// in the planning lists and on the Kanban board.
namespace TaskGestures {

using DragCatcher = std::function<void(const QString &token)>;
// Tests take the dragged token here instead of a real drag, which would wait for a drop.
void setDragCatcherForTesting(DragCatcher catcher);

// Drags the task's token out of `source`: the calendar, a lane or a note takes it.
void startDrag(QWidget *source, const VaultTask &task);
// The task's menu at the pointer; `anchor` is where the task is drawn in `source`. Returns the
// menu, which deletes itself when it closes.
QMenu *showMenu(const TaskActionPorts &ports, const VaultTask &task, QWidget *source, const QRect &anchor,
    const QPoint &globalPos);
// Opens the task's note at the task's line; a task note opens at its top.
void openNote(OpenNote &note, const VaultTask &task);
// Shows the tip for as long as the pointer stays in `area`, or hides any tip when it is empty.
void showToolTip(const QHelpEvent &help, const QString &tip, QWidget *view, const QRect &area = {});

} // namespace TaskGestures
} // namespace mirvo
