/*
 * Builds the menu of all lanes anew whenever it is about to show, so its items and ticks need no
 * upkeep while it is closed. Visible and hidden lanes get the same kind of submenu, filled by
 * LaneMenu, which itself offers moving and hiding or showing. Callers attach a menu once; the
 * connection and the actions copy the bindings but point to the styles, which must outlive the
 * menu.
 */
#include "ui/tasks/lanes/LanesMenu.h"

#include "core/appstate/LaneStyles.h"
#include "core/i18n/Localization.h"
#include "core/tasks/KanbanLanes.h"
#include "ui/tasks/lanes/LaneMenu.h"

#include <QActionGroup>
#include <QMenu>

namespace mirvo {

namespace {

void laneSubmenus(
    QMenu &menu, LaneStyles &styles, const LaneBindings &bindings, const QList<TaskStatus> &lanes)
{
    for (TaskStatus status : lanes)
        LaneMenu::fill(*menu.addMenu(styles.laneTitle(status)), styles, bindings, status);
}

} // namespace

void LanesMenu::attach(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings)
{
    LaneStyles *s = &styles;
    QMenu *m = &menu;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [m, s, bindings] { fill(*m, *s, bindings); });
}

void LanesMenu::fill(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings)
{
    menu.clear();
    // clear() leaves the submenus of the last build behind as children.
    qDeleteAll(menu.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    // The action group below is a child of the menu as well, so without this one more would pile
    // up at each opening.
    qDeleteAll(menu.findChildren<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly));

    const QString order = bindings.laneOrder();
    menu.addSection(L("Visible"));
    laneSubmenus(menu, styles, bindings, KanbanLanes::columns(order));
    const QList<TaskStatus> hidden = KanbanLanes::hidden(order);
    if (!hidden.isEmpty()) {
        menu.addSection(L("Hidden"));
        laneSubmenus(menu, styles, bindings, hidden);
    }
    menu.addSeparator();

    LaneStyles *s = &styles;
    menu.addSection(L("Appearance"));
    // An action group is exclusive by default: ticking one of the two choices unticks the other.
    auto *surface = new QActionGroup(&menu);
    const bool filled = styles.lanesFilled();
    for (const auto &[key, value] :
        { std::pair { "Color as accent", false }, std::pair { "Solid color", true } }) {
        // The value is copied under a new name because a C++17 lambda cannot capture a structured
        // binding directly.
        QAction *choice = menu.addAction(L(key), &menu, [s, v = value] { s->setLanesFilled(v); });
        choice->setCheckable(true);
        choice->setChecked(filled == value);
        surface->addAction(choice);
    }
    menu.addSeparator();
    menu.addAction(L("Restore default"), &menu, [s, bindings] { restoreDefaults(*s, bindings); });
}

void LanesMenu::restoreDefaults(LaneStyles &styles, const LaneBindings &bindings)
{
    bindings.setLaneOrder(QString::fromLatin1(KanbanLanes::kDefaultOrder));
    // Collapsed again even when the user had opened them.
    bindings.setCollapsed({ TaskStatus::done, TaskStatus::cancelled });
    // Order and collapsed lanes belong to the overview and go through the bindings; titles and
    // colours are held by the styles and are reset separately.
    styles.resetAllLaneStyles();
}

} // namespace mirvo
