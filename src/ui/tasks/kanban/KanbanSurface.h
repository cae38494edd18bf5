#pragma once

#include "core/tasks/TaskStatus.h"

#include <QRectF>

class QPainter;
class QPalette;

namespace mirvo {

class LaneStyles;

// The background of a lane or a collapsed strip: tinted with the lane colour when the user chose
// solid lane surfaces, else the neutral subtle surface.
namespace KanbanSurface {

constexpr qreal kCorner = 14;
constexpr qreal kFillOpacity = 0.1;
constexpr qreal kOutlineOpacity = 0.22;

void paint(
    QPainter &painter, const QRectF &rect, LaneStyles &styles, TaskStatus status, const QPalette &palette);

} // namespace KanbanSurface

} // namespace mirvo
