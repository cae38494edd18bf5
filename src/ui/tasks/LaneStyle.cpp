/*
 * Turns a task status into title, colour and symbol without keeping any state. Title and the
 * user's colour are read from the lanes at each call, so a change there shows when a view next
 * asks.
 */
#include "ui/tasks/LaneStyle.h"

#include "core/appstate/LaneStyles.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"
#include "ui/style/Tones.h"

#include <QPalette>

namespace mirvo {

QString LaneStyle::title(LaneStyles &lanes, TaskStatus status)
{
    return lanes.laneTitle(status);
}

QColor LaneStyle::color(LaneStyles &lanes, TaskStatus status, const QPalette &palette)
{
    // When the stored text yields no tint, the lane falls back to its default colour.
    if (const auto tint = HexColor::tint(lanes.laneHex(status)))
        return *tint;
    return defaultColor(status, palette);
}

QColor LaneStyle::defaultColor(TaskStatus status, const QPalette &palette)
{
    // With no default label the compiler can warn when a new status lacks a case; the return below
    // catches values outside the enum and treats them like open.
    switch (status) {
    case TaskStatus::open:
        return Brand::slate();
    case TaskStatus::inProgress:
        return palette.color(QPalette::WindowText);
    case TaskStatus::onHold:
        return QColor(0xFF, 0x95, 0x00);
    case TaskStatus::done:
        return Brand::mint();
    case TaskStatus::cancelled:
        return Tones::secondary(palette);
    }
    return Brand::slate();
}

QString LaneStyle::symbol(TaskStatus status)
{
    switch (status) {
    case TaskStatus::open:
        return QStringLiteral("circle");
    case TaskStatus::inProgress:
        return QStringLiteral("circle.lefthalf.filled");
    case TaskStatus::onHold:
        return QStringLiteral("arrowshape.turn.up.right");
    case TaskStatus::done:
        return QStringLiteral("checkmark.circle.fill");
    case TaskStatus::cancelled:
        return QStringLiteral("xmark.circle");
    }
    return QStringLiteral("circle");
}

} // namespace mirvo
