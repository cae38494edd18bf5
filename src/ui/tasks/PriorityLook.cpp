/*
 * Turns a task priority into the label, chip style, symbol and symbol colour it is shown with,
 * through a single switch.
 */
#include "ui/tasks/PriorityLook.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"

#include <QPalette>

namespace mirvo {

PriorityLook PriorityLook::of(TaskPriority priority)
{
    // Shared by medium, high and highest, which only their text and symbol tell apart.
    const QColor orange(0xFF, 0x95, 0x00);
    switch (priority) {
    // Breaks out to the final return, which also catches a value outside the enumerators. With no
    // default label, the compiler can warn when a new priority lacks a case.
    case TaskPriority::none:
        break;
    case TaskPriority::lowest:
        return { L("Very low"), Chip::Style::plain, QStringLiteral("chevron.down.2"),
            QPalette().color(QPalette::PlaceholderText) };
    case TaskPriority::low:
        return { L("Low"), Chip::Style::plain, QStringLiteral("chevron.down"), Brand::slate() };
    case TaskPriority::medium:
        return { L("Medium"), Chip::Style::plain, QStringLiteral("equal"), orange };
    case TaskPriority::high:
        return { L("High"), Chip::Style::plain, QStringLiteral("chevron.up"), orange };
    case TaskPriority::highest:
        return { L("Highest"), Chip::Style::plain, QStringLiteral("exclamationmark.2"), orange };
    }
    return { L("+ Priority"), Chip::Style::empty, std::nullopt, Qt::transparent };
}

} // namespace mirvo
