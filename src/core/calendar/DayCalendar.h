#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

namespace mirvo {

// The calendar the day picker and its users count days with: wall-clock days in one zone and the
// week as a locale starts it. All arithmetic goes through wall-clock dates and
// platform::LocalTime, so a day is a calendar day across the daylight-saving changes (never 24
// hours) and a time the clock skips becomes the next existing time, as everywhere in the calendar.
class DayCalendar
{
public:
    DayCalendar(const QTimeZone &zone, const QLocale &locale);
    // The system zone and the default locale, taken now.
    static DayCalendar current();

    const QTimeZone &zone() const { return m_zone; }
    const QLocale &locale() const { return m_locale; }
    Qt::DayOfWeek firstWeekday() const { return m_locale.firstDayOfWeek(); }

    // The wall-clock day of an instant in this calendar's zone.
    QDate dayOf(const QDateTime &date) const;
    // Midnight of the first day of the date's month; the date unchanged when none can be formed.
    QDateTime startOfMonth(const QDateTime &date) const;
    // The day's date at the source's hour, minute and second; the day unchanged when none can be
    // formed.
    QDateTime mitTageszeit(const QDateTime &von, const QDateTime &aufTag) const;
    // The day's date at the time's hour and minute, second 0: what the event preview moves an event
    // to. A reading the clock skips on that day becomes the first time after the gap (02:30 on the
    // spring-forward day is 03:00), a doubled one the first of the two; the day unchanged when none
    // can be formed.
    QDateTime combine(const QDateTime &day, const QDateTime &time) const;
    // The first moment of the day: its midnight, or the end of a gap that swallows midnight.
    QDateTime midnight(QDate day) const;
    // Six weeks of seven days (midnights) from the start of the week that holds the month's first
    // day; empty when the grid's start cannot be computed.
    QList<QList<QDateTime>> wochenRaster(const QDateTime &fuerMonat) const;
    // The first day of the month `step` months away; the month unchanged when none can be formed.
    QDateTime addMonths(const QDateTime &month, int step) const;
    // The short weekday names, the locale's first weekday first.
    QStringList weekdaySymbols() const;

private:
    QTimeZone m_zone;
    QLocale m_locale;
};

} // namespace mirvo
