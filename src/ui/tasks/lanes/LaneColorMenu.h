#pragma once

#include "core/tasks/TaskStatus.h"

class QMenu;

namespace mirvo {

class LaneStyles;

// The colour choices of one lane: the eight palette colours with their swatches, then the lane's
// own colour back.
class LaneColorMenu
{
public:
    LaneColorMenu() = delete;

    static void fill(QMenu &menu, LaneStyles &styles, TaskStatus status);
};

} // namespace mirvo
