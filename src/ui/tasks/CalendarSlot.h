#pragma once

#include <QDateTime>
#include <QUuid>

namespace mirvo {

// A time range drawn on a timeline: its edges on quarter hours, at least 15 minutes apart. Every
// drawn range gets a fresh id.
struct CalendarSlot
{
    QUuid id;
    QDateTime start;
    QDateTime end;
};

} // namespace mirvo
