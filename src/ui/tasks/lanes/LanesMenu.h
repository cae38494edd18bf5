#pragma once

#include "ui/tasks/lanes/LaneBindings.h"

class QMenu;

namespace mirvo {

class LaneStyles;

// All lanes at once, behind the task overview's lanes button in Kanban mode: a submenu per visible
// and per hidden lane, the surface style and the way back to the defaults.
class LanesMenu
{
public:
    LanesMenu() = delete;

    // Rebuilds the menu from the current lane order and styles each time it is about to show.
    static void attach(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings);
    // Replaces the menu's items with the current ones.
    static void fill(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings);

    // The default order, the done and cancelled lanes collapsed, and no lane styles.
    static void restoreDefaults(LaneStyles &styles, const LaneBindings &bindings);
};

} // namespace mirvo
