/*
 * Turns instants into wall-clock dates of one zone, does its arithmetic on those dates and turns
 * the result back into an instant. dayOf is the way in; midnight and platform::LocalTime::at are
 * the way out. Input that gives no valid day yields an empty result or the caller's own argument,
 * so a returned value may be the one passed in.
 */
#include "core/calendar/DayCalendar.h"

#include "platform/calendarstore/LocalTime.h"

namespace mirvo {

DayCalendar::DayCalendar(const QTimeZone &zone, const QLocale &locale)
    : m_zone(zone)
    , m_locale(locale)
{ }

DayCalendar DayCalendar::current()
{
    return DayCalendar(platform::LocalTime::systemZone(), QLocale());
}

QDate DayCalendar::dayOf(const QDateTime &date) const
{
    return date.isValid() ? date.toTimeZone(m_zone).date() : QDate();
}

QDateTime DayCalendar::midnight(QDate day) const
{
    if (!day.isValid())
        return {};
    return platform::LocalTime::at(day, QTime(0, 0), m_zone);
}

QDateTime DayCalendar::startOfMonth(const QDateTime &date) const
{
    const QDate day = dayOf(date);
    const QDateTime first = day.isValid() ? midnight(QDate(day.year(), day.month(), 1)) : QDateTime();
    return first.isValid() ? first : date;
}

QDateTime DayCalendar::mitTageszeit(const QDateTime &von, const QDateTime &aufTag) const
{
    const QDate day = dayOf(aufTag);
    if (!von.isValid() || !day.isValid())
        return aufTag;
    // Milliseconds are dropped: 09:15:30.250 is carried over as 09:15:30.
    const QTime wall = von.toTimeZone(m_zone).time();
    const QDateTime carried
        = platform::LocalTime::at(day, QTime(wall.hour(), wall.minute(), wall.second()), m_zone);
    return carried.isValid() ? carried : aufTag;
}

QDateTime DayCalendar::combine(const QDateTime &day, const QDateTime &time) const
{
    const QDate date = dayOf(day);
    if (!date.isValid())
        return day;
    const QTime wall = time.isValid() ? time.toTimeZone(m_zone).time() : QTime(0, 0);
    const QTime reading(wall.hour(), wall.minute());
    QDateTime at = platform::LocalTime::at(date, reading, m_zone);
    if (!at.isValid())
        return day;
    // LocalTime carries a skipped reading across the gap by its length (02:30 becomes 03:30); a
    // moved event starts at the first time after the gap instead, which is the transition itself.
    if (at.toTimeZone(m_zone).time() != reading) {
        // previousTransition looks strictly before its argument; the added second lets a gap that
        // ends exactly at `at` be found, as when 02:00 has become 03:00.
        const QTimeZone::OffsetData gapEnd = m_zone.previousTransition(at.addSecs(1));
        if (gapEnd.atUtc.isValid() && dayOf(gapEnd.atUtc) == date)
            at = gapEnd.atUtc.toTimeZone(m_zone);
    }
    return at;
}

QList<QList<QDateTime>> DayCalendar::wochenRaster(const QDateTime &fuerMonat) const
{
    const QDate first = dayOf(startOfMonth(fuerMonat));
    if (!first.isValid())
        return {};
    // Days to step back from the first to the week's start. For a Wednesday (3) in a week that
    // starts on Sunday (7): (3 - 7 + 7) % 7 = 3. Adding 7 keeps the remainder from turning
    // negative.
    const int offset = (first.dayOfWeek() - int(firstWeekday()) + 7) % 7;
    const QDate gridStart = first.addDays(-offset);
    if (!gridStart.isValid())
        return {};
    QList<QList<QDateTime>> weeks;
    for (int row = 0; row < 6; ++row) {
        QList<QDateTime> week;
        for (int column = 0; column < 7; ++column) {
            const QDateTime day = midnight(gridStart.addDays(7 * row + column));
            if (day.isValid())
                week.append(day);
        }
        weeks.append(week);
    }
    return weeks;
}

QDateTime DayCalendar::addMonths(const QDateTime &month, int step) const
{
    const QDate day = dayOf(month);
    // QDate::addMonths shortens the day to fit the target month (31 January plus 1 is the last of
    // February), so the step cannot spill into the month after.
    const QDateTime moved = day.isValid() ? startOfMonth(midnight(day.addMonths(step))) : QDateTime();
    return moved.isValid() ? moved : month;
}

QStringList DayCalendar::weekdaySymbols() const
{
    // Qt numbers the weekdays from Monday (1) to Sunday (7).
    QStringList symbols;
    for (int k = 0; k < 7; ++k) {
        // Counts from 0 for the wrap, then from 1 again: with Sunday (7) first, k = 0 gives 7 and
        // k = 1 gives 1, Monday.
        const int weekday = (int(firstWeekday()) - 1 + k) % 7 + 1;
        symbols.append(m_locale.dayName(weekday, QLocale::ShortFormat));
    }
    return symbols;
}

} // namespace mirvo
