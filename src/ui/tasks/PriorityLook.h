#pragma once

#include "core/tasks/TaskPriority.h"
#include "ui/kit/Chip.h"

#include <QColor>
#include <QString>

#include <optional>

namespace mirvo {

// One priority as the chips, the task rows, the menus and the priority list show it.
struct PriorityLook
{
    QString text; // looked up
    Chip::Style style;
    std::optional<QString> symbol;
    QColor symbolColor;

    static PriorityLook of(TaskPriority priority);
};

} // namespace mirvo
