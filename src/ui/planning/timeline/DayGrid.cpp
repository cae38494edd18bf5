/*
 * Works out where a day's events stand. The constructor splits them into band and grid, widens the
 * hour range to fit the grid events, and from that range derives the hour height and the time at
 * the top edge. The order matters, as each step uses the one before. The other methods are const
 * and convert between times and heights from these values.
 */
#include "ui/planning/timeline/DayGrid.h"

#include "core/calendar/TimelineMath.h"
#include "platform/calendarstore/LocalTime.h"

#include <algorithm>

namespace mirvo {

using platform::CalendarEvent;
using platform::LocalTime;

DayGrid::DayGrid(QDate day, const QList<CalendarEvent> &events, double viewportHeight, const QTimeZone &zone)
    : m_day(day)
    , m_zone(zone)
    , m_dayMidnight(LocalTime::at(day, QTime(0, 0), zone))
    , m_nextMidnight(LocalTime::at(day.addDays(1), QTime(0, 0), zone))
{
    // With the day's own midnight as a fallback, the comparisons below still have a valid time; an
    // event ending after it counts as running to hour 24.
    if (!m_nextMidnight.isValid())
        m_nextMidnight = m_dayMidnight;
    for (const CalendarEvent &e : events)
        (e.allDay || isSpanning(e) ? m_band : m_grid).append(e);

    // The range starts as 7 to 20 and only grows: an event from 5:30 to 21:10 makes it 5 to 22.
    for (const CalendarEvent &e : std::as_const(m_grid)) {
        const int startHour = e.start < m_dayMidnight ? 0 : wallTime(e.start).hour();
        m_startHour = std::min(m_startHour, startHour);
        int endHour = 24;
        if (e.end < m_nextMidnight) {
            // Seconds do not count: 21:00:30 still ends in the 21 o'clock row's top edge.
            const QTime end = wallTime(e.end);
            endHour = end.hour() + (end.minute() >= 1 ? 1 : 0);
        }
        m_endHour = std::min(24, std::max(m_endHour, endHour));
    }
    // Rows stretch to fill the viewport: 13 hours in 780 pixels are 60 each. In 400 pixels the
    // minimum of 44 wins and the grid becomes 572 high.
    m_hourHeight = std::max(kMinHourHeight, viewportHeight / std::max(1, hours()));
    m_dayStart = LocalTime::at(day, QTime(m_startHour, 0), zone);
}

QTime DayGrid::wallTime(const QDateTime &at) const
{
    return at.toTimeZone(m_zone).time();
}

bool DayGrid::isSpanning(const CalendarEvent &event) const
{
    // The limit is 20 hours, so a 19-hour event from 22:00 to 17:00 stays in the grid on both
    // days.
    return event.start.secsTo(event.end) >= kSpanningSecs
        || (event.start < m_dayMidnight && event.end > m_nextMidnight);
}

double DayGrid::yPosition(const QDateTime &at) const
{
    // Counts elapsed time from the top edge, so an earlier time gives a negative height.
    return double(m_dayStart.secsTo(at)) / 3600.0 * m_hourHeight;
}

QDateTime DayGrid::date(double y) const
{
    return m_dayStart.addSecs(qint64(TimelineMath::snappedMinutes(y, m_hourHeight)) * 60);
}

int DayGrid::scrollTargetHour(const QDateTime &now) const
{
    int target = m_startHour;
    if (now.toTimeZone(m_zone).date() == m_day) {
        target = wallTime(now).hour() - 1;
    } else if (!m_grid.isEmpty()) {
        QDateTime earliest = m_grid.first().start;
        for (const CalendarEvent &e : m_grid)
            earliest = std::min(earliest, e.start);
        target = (earliest < m_dayMidnight ? 0 : wallTime(earliest).hour()) - 1;
    }
    // One row of context stays above the target where there is room; at 00:30 the target of -1
    // becomes the first hour. The start is at most 7 and the end at least 20, so the bounds are in
    // order as std::clamp requires.
    return std::clamp(target, m_startHour, m_endHour - 1);
}

std::optional<double> DayGrid::nowLineY(const QDateTime &now) const
{
    if (now.toTimeZone(m_zone).date() != m_day)
        return std::nullopt;
    const double y = yPosition(now);
    if (y < 0 || y > gridHeight())
        return std::nullopt;
    return y;
}

QList<DayGrid::Block> DayGrid::blocks(double layoutWidth) const
{
    // The floor keeps column widths positive in a very narrow layout.
    const double usable = std::max(60.0, layoutWidth - kGutter - 12);
    const QDateTime dayEnd = m_dayStart.addSecs(qint64(hours()) * 3600);
    QList<Block> out;
    for (const TimelineMath::Placement &p : TimelineMath::layout(m_grid, m_hourHeight)) {
        const CalendarEvent &e = *p.event;
        // Cut to the shown hours, so an event begun yesterday starts at the top edge and only its
        // visible part counts as length.
        const QDateTime start = std::max(e.start, m_dayStart);
        const QDateTime end = std::min(e.end, dayEnd);
        const double y = std::clamp(yPosition(start), 0.0, gridHeight());
        const double length = double(start.secsTo(end)) / 3600.0 * m_hourHeight;
        // A quarter hour at 44 pixels per hour would be 11 high and is raised to 18.
        const double height = std::min(std::max(18.0, gridHeight() - y), std::max(18.0, length));
        const double columnWidth = usable / p.columnCount;
        Block b;
        // Placements point into m_grid itself, so the distance from its first element is the
        // index.
        b.index = int(p.event - m_grid.constData());
        b.frame = QRectF(kGutter + p.column * columnWidth, y, columnWidth - 3, height);
        out.append(b);
    }
    return out;
}

QRectF DayGrid::slotArea(double layoutWidth) const
{
    return QRectF(kGutter, 0, std::max(40.0, layoutWidth - kGutter), gridHeight());
}

} // namespace mirvo
