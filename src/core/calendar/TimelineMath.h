#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QList>

namespace mirvo {

// Where the timed events of one day stand side by side on a timeline. Every block lasts at least
// the time that 20 pixels of the timeline stand for, so short neighbours never draw on top of one
// another. A block takes the lowest column no earlier overlapping block holds, and every block of
// a group that overlaps one another (directly or through a chain) shares one column count, so a
// block is never wider than the room its group leaves it.
namespace TimelineMath {

struct Placement
{
    // Points into the list given to layout(); valid as long as that list is.
    const platform::CalendarEvent *event = nullptr;
    int column = 0;
    int columnCount = 1;
};

// The events that are not all-day, sorted by start (equal starts keep their order), each with its
// column. `hourHeight` is in pixels per hour.
QList<Placement> layout(const QList<platform::CalendarEvent> &events, double hourHeight);

// Rounds to the nearest whole number, halves away from zero (7.5 → 8, −7.5 → −8).
qint64 roundAway(double value);

// The whole minutes a vertical offset stands for, snapped to the quarter hour.
int snappedMinutes(double y, double hourHeight);

} // namespace TimelineMath

} // namespace mirvo
