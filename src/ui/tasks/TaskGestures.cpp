/*
 * Carries out the pointer actions on a task for views that paint tasks themselves: drag, context
 * menu, opening the note and tooltip. The functions are independent of each other and keep no
 * state but the replaceable drag catcher.
 */
#include "ui/tasks/TaskGestures.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/actions/TaskActions.h"

#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>

#include <optional>

namespace mirvo::TaskGestures {

namespace {

DragCatcher &dragCatcher()
{
    static DragCatcher catcher;
    return catcher;
}

} // namespace

// The catcher stays in force for the whole process until an empty function is set.
void setDragCatcherForTesting(DragCatcher catcher)
{
    dragCatcher() = std::move(catcher);
}

void startDrag(QWidget *source, const VaultTask &task)
{
    const QString token = TimeBlocking::dragToken(task);
    if (dragCatcher()) {
        dragCatcher()(token);
        return;
    }
    auto *drag = new QDrag(source);
    auto *mime = new QMimeData();
    mime->setText(token);
    drag->setMimeData(mime);
    // Blocks until the drag ends. Copy is the default action, though a target may ask for a move.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

QMenu *showMenu(const TaskActionPorts &ports, const VaultTask &task, QWidget *source, const QRect &anchor,
    const QPoint &globalPos)
{
    QMenu *menu = TaskActions::menu(ports, task, source, anchor);
    if (!menu)
        return nullptr;
    // popup() returns at once, so the menu must outlive this call; callers must not keep the
    // pointer after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return menu;
}

void openNote(OpenNote &note, const VaultTask &task)
{
    note.open(task.file, task.lineIndex >= 0 ? std::optional<int>(task.lineIndex) : std::nullopt);
}

void showToolTip(const QHelpEvent &help, const QString &tip, QWidget *view, const QRect &area)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), PlainText::tip(tip), view, area);
}

} // namespace mirvo::TaskGestures
