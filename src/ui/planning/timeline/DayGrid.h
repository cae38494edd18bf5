#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QTimeZone>

#include <optional>

namespace mirvo {

// The geometry of one day on the day timeline, decided from the day's events and the height the
// grid may take: which events sit in the band above the grid, which hours the grid shows, how high
// an hour is and where each block stands. A value computed afresh for every layout; it keeps
// nothing between layouts.
class DayGrid
{
public:
    static constexpr double kMinHourHeight = 44;
    static constexpr double kGutter = 46;
    // An event this long sits in the band: it would fill the grid and cover everything else.
    static constexpr qint64 kSpanningSecs = 72000;

    struct Block
    {
        int index = 0; // into gridEvents()
        QRectF frame; // in grid coordinates
    };

    DayGrid(QDate day, const QList<platform::CalendarEvent> &events, double viewportHeight,
        const QTimeZone &zone);

    QDate day() const { return m_day; }
    const QList<platform::CalendarEvent> &bandEvents() const { return m_band; }
    const QList<platform::CalendarEvent> &gridEvents() const { return m_grid; }
    int startHour() const { return m_startHour; }
    int endHour() const { return m_endHour; }
    int hours() const { return m_endHour - m_startHour; }
    double hourHeight() const { return m_hourHeight; }
    double gridHeight() const { return m_hourHeight * hours(); }
    // The time at the grid's top edge.
    const QDateTime &dayStart() const { return m_dayStart; }
    const QDateTime &nextMidnight() const { return m_nextMidnight; }

    bool isSpanning(const platform::CalendarEvent &event) const;
    double yPosition(const QDateTime &at) const;
    // The time at a height of the grid, on the nearest quarter hour.
    QDateTime date(double y) const;
    // The hour whose row goes to the top when the day is shown.
    int scrollTargetHour(const QDateTime &now) const;
    // Where the now line stands; none when it is not to be seen (another day, or outside the grid).
    std::optional<double> nowLineY(const QDateTime &now) const;
    // One block per timed grid event, side by side where they overlap, for a grid this wide.
    QList<Block> blocks(double layoutWidth) const;
    // The strip the slot layer covers, right of the hour labels.
    QRectF slotArea(double layoutWidth) const;

private:
    QTime wallTime(const QDateTime &at) const;

    QDate m_day;
    QTimeZone m_zone;
    QList<platform::CalendarEvent> m_band;
    QList<platform::CalendarEvent> m_grid;
    QDateTime m_dayMidnight;
    QDateTime m_nextMidnight;
    QDateTime m_dayStart;
    int m_startHour = 7;
    int m_endHour = 20;
    double m_hourHeight = kMinHourHeight;
};

} // namespace mirvo
