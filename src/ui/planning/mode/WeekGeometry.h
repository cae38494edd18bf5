#pragma once

#include "core/calendar/TimelineMath.h"

#include <QDate>
#include <QDateTime>
#include <QRect>

namespace mirvo {

// Where things stand on the week view: seven day columns over the hours 6 to 22, 44 pixels to the
// hour, right of a gutter with the hour labels. Pure arithmetic, so that the view and its tests
// agree on every pixel.
namespace WeekGeometry {

constexpr int kStartHour = 6;
constexpr int kEndHour = 22; // the bottom edge: rows for 6 to 21
constexpr double kHourHeight = 44;
constexpr double kGutter = 44;
constexpr double kMinColumnWidth = 40;
constexpr double kGridHeight = kHourHeight * (kEndHour - kStartHour);
constexpr double kMinBlockHeight = 18;

// The Monday of the ISO week that holds the day.
QDate startOfWeek(QDate day);
// The ISO 8601 week number of the week starting that Monday (1 January 2027 lies in week 53).
int isoWeekNumber(QDate weekStart);
// One day column's width for the width offered to the grid: a seventh of what the gutter leaves,
// never below 40 (the columns then run past the right edge).
double columnWidth(double offeredWidth);
// The instant a day column's top edge stands for: 6:00 of the day, or the next existing time
// when the clock skips it; the day's first moment when even that cannot be formed.
QDateTime dayStart(QDate day);
// A block's frame inside its day column: the overlap group shares the column's width less a
// margin, each block two pixels narrower than its share; never shorter than 18 pixels.
QRect blockFrame(const TimelineMath::Placement &placement, const QDateTime &dayStart, double columnWidth);
// The start a task dropped `y` pixels below the column's top gets: snapped to the quarter hour.
QDateTime dropStart(const QDateTime &dayStart, double y);

} // namespace WeekGeometry

} // namespace mirvo
