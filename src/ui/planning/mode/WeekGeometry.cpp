/*
 * Converts between days, instants and pixels for the week view and keeps no state. blockFrame and
 * dropStart both count elapsed seconds from the column's dayStart, so a height means the same time
 * for a block and for a drop, up to snapping.
 */
#include "ui/planning/mode/WeekGeometry.h"

#include "core/calendar/DayCalendar.h"
#include "platform/calendarstore/LocalTime.h"

#include <algorithm>
#include <cmath>

namespace mirvo::WeekGeometry {

QDate startOfWeek(QDate day)
{
    // Wednesday is day 3, and 1 - 3 goes back two days; Sunday, day 7, goes back six.
    return day.isValid() ? day.addDays(1 - day.dayOfWeek()) : day;
}

int isoWeekNumber(QDate weekStart)
{
    return weekStart.weekNumber();
}

double columnWidth(double offeredWidth)
{
    // An offered width of 744 gives 100 per column; below 324 the minimum of 40 applies.
    return std::max((offeredWidth - kGutter) / 7.0, kMinColumnWidth);
}

QDateTime dayStart(QDate day)
{
    const QDateTime at = platform::LocalTime::at(day, QTime(kStartHour, 0));
    return at.isValid() ? at : DayCalendar::current().midnight(day);
}

QRect blockFrame(const TimelineMath::Placement &placement, const QDateTime &dayStart, double columnWidth)
{
    const platform::CalendarEvent &event = *placement.event;
    // In a column 100 wide, two overlapping events get 96 / 2 = 48 each: the second starts at x =
    // 50 and is 46 wide. The lower bounds keep the share positive and the divisor above zero.
    const double inner = std::max(columnWidth - 4, 30.0) / std::max(placement.columnCount, 1);
    const double hours = double(event.start.secsTo(event.end)) / 3600.0;
    const double height = std::max(hours * kHourHeight, kMinBlockHeight);
    const double x = inner * placement.column + 2;
    const double y = kHourHeight * double(dayStart.secsTo(event.start)) / 3600.0;
    return QRect(
        int(std::lround(x)), int(std::lround(y)), int(std::lround(inner - 2)), int(std::lround(height)));
}

QDateTime dropStart(const QDateTime &dayStart, double y)
{
    // A drop at y = 66 is 90 minutes down, so 7:30 in a column starting at 6:00.
    return dayStart.addSecs(qint64(TimelineMath::snappedMinutes(y, kHourHeight)) * 60);
}

} // namespace mirvo::WeekGeometry
