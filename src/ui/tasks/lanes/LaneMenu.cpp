/*
 * Builds one lane's menu and carries out its changes to the lane order. That order is a text
 * behind the bindings: a change reads it, turns it into a list of lanes, edits the list and writes
 * it back as text. The actions hold a copy of the bindings but only a pointer to the styles, so
 * the styles must outlive the menu.
 */
#include "ui/tasks/lanes/LaneMenu.h"

#include "core/appstate/LaneStyles.h"
#include "core/i18n/Localization.h"
#include "core/tasks/KanbanLanes.h"
#include "ui/tasks/lanes/LaneColorMenu.h"

#include <QMenu>

namespace mirvo {

void LaneMenu::fill(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings, TaskStatus status)
{
    LaneStyles *s = &styles;
    menu.addAction(L("Rename…"), &menu, [s, bindings, status] {
        // The draft is set first because setting the lane opens the dialog, and the current title
        // has to be in place by then.
        bindings.setDraftName(s->laneTitle(status));
        bindings.setRenaming(status);
    });
    LaneColorMenu::fill(*menu.addMenu(L("Color")), styles, status);
    menu.addSeparator();

    const QList<TaskStatus> lanes = KanbanLanes::columns(bindings.laneOrder());
    const qsizetype index = lanes.indexOf(status);
    // A lane that is absent from the visible columns has no place to move from, so it is offered
    // Show alone.
    if (index >= 0) {
        menu.addAction(L("Move left"), &menu, [bindings, status] { move(bindings, status, -1); })
            ->setEnabled(index > 0);
        menu.addAction(L("Move right"), &menu, [bindings, status] { move(bindings, status, 1); })
            ->setEnabled(index < lanes.size() - 1);
        menu.addSeparator();
        menu.addAction(L("Hide"), &menu, [bindings, status] { hide(bindings, status); });
    } else {
        menu.addAction(L("Show"), &menu, [bindings, status] { show(bindings, status); });
    }

    if (styles.laneIsCustomised(status)) {
        menu.addSeparator();
        menu.addAction(L("Reset"), &menu, [s, status] { s->resetLane(status); });
    }
}

void LaneMenu::move(const LaneBindings &bindings, TaskStatus status, int offset)
{
    // The order is read again at the click, as it may have changed since the menu was filled. Of
    // three lanes, moving the last one right gives from = 2 and to = 3, which is past the end, so
    // nothing is written.
    QList<TaskStatus> lanes = KanbanLanes::columns(bindings.laneOrder());
    const qsizetype from = lanes.indexOf(status);
    const qsizetype to = from + offset;
    if (from < 0 || to < 0 || to >= lanes.size())
        return;
    lanes.swapItemsAt(from, to);
    bindings.setLaneOrder(KanbanLanes::raw(lanes));
}

void LaneMenu::hide(const LaneBindings &bindings, TaskStatus status)
{
    QList<TaskStatus> lanes = KanbanLanes::columns(bindings.laneOrder());
    lanes.removeAll(status);
    bindings.setLaneOrder(KanbanLanes::raw(lanes));
}

void LaneMenu::show(const LaneBindings &bindings, TaskStatus status)
{
    QList<TaskStatus> lanes = KanbanLanes::columns(bindings.laneOrder());
    lanes.append(status);
    bindings.setLaneOrder(KanbanLanes::raw(lanes));
}

} // namespace mirvo
