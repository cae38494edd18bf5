#pragma once

#include "core/tasks/TaskStatus.h"

#include <QColor>
#include <QString>

class QPalette;

namespace mirvo {

class LaneStyles;

// How the views draw a task status: the lane's title, its colour (the user's, else the lane's own)
// and its symbol.
class LaneStyle
{
public:
    LaneStyle() = delete;

    static QString title(LaneStyles &lanes, TaskStatus status);
    static QColor color(LaneStyles &lanes, TaskStatus status, const QPalette &palette);
    static QColor defaultColor(TaskStatus status, const QPalette &palette);
    // The symbol name drawn next to the title ("circle", "checkmark.circle.fill", …).
    static QString symbol(TaskStatus status);
};

} // namespace mirvo
