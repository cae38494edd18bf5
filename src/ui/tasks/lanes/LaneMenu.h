#pragma once

#include "core/tasks/TaskStatus.h"
#include "ui/tasks/lanes/LaneBindings.h"

class QMenu;

namespace mirvo {

class LaneStyles;

// Everything about one lane: rename, colour, its place on the board, hiding and the reset of its
// style. The content of a lane's context menu and of its submenu in the lanes menu.
class LaneMenu
{
public:
    LaneMenu() = delete;

    static void fill(QMenu &menu, LaneStyles &styles, const LaneBindings &bindings, TaskStatus status);

    // Swaps the lane with its neighbour (-1 left, +1 right); nothing at either end.
    static void move(const LaneBindings &bindings, TaskStatus status, int offset);
    // Hiding drops every occurrence of the lane; showing appends it at the right end.
    static void hide(const LaneBindings &bindings, TaskStatus status);
    static void show(const LaneBindings &bindings, TaskStatus status);
};

} // namespace mirvo
