#pragma once

#include "core/tasks/TaskStatus.h"
#include "ui/planning/blocks/EventBlockView.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

namespace mirvo {

// The colours and weights of one block's parts. Own time blocks are solid in their colour with
// white text; an own block whose task is overdue turns into an outline in that colour with
// coral text, so it stands out; everyone else's events are a light tint of their colour.
struct EventBlockStyle
{
    QColor fill;
    QColor border; // transparent: no border
    double borderWidth = 1;
    QColor title;
    QColor time;
    QColor statusSymbol;
    QColor noteSymbol;
    QColor handle;
    double opacity = 1;
    bool semibold = false;
    bool struckThrough = false;

    static EventBlockStyle of(const QColor &base, bool own, EventBlockView::Look look,
        const std::optional<TaskStatus> &taskStatus, const QPalette &palette);
};

} // namespace mirvo
