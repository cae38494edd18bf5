/*
 * Saves events through a calendar store and checks them twice: as iCalendar text in the file, and
 * as the events a store reads back. Where reading back matters, a test calls h.open() a second
 * time after the save. Expected times are wall-clock times that local() reads in the current
 * system zone, so a ScopedZone has to exist before the first event is built.
 */
#include "StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::RecurrenceRule;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
// addDays moves the calendar date instead of adding 24 hours, so the window still ends at local
// midnight on a day when the clocks change.
QList<CalendarEvent> day(mirvo::platform::CalendarStore &store, const QString &date)
{
    const QDateTime from = local(date + " 00:00");
    return store.events(from, from.addDays(1));
}

// Keeps the order in which the store returned the events, so comparing with a list also checks
// that order. The end is printed without its date, so an event ending on a later day would not
// show it.
QStringList times(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.start.toString("yyyy-MM-dd HH:mm") + "-" + e.end.toString("HH:mm") + " " + e.title;
    return out;
}

// Days count from Monday as 1, so 1 to 5 comes out as BYDAY=MO,TU,WE,TH,FR. No until is set, which
// leaves the series without an end.
RecurrenceRule weekdays()
{
    RecurrenceRule r;
    r.frequency = RecurrenceRule::Frequency::Weekly;
    r.daysOfWeek = QList<int> { 1, 2, 3, 4, 5 };
    return r;
}
} // namespace

TEST(CalendarStoreEvents, NewEventIsOneFileNamedAfterItsUid)
{
    ScopedZone zone("Europe/Berlin");
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call supplier", "2026-07-14 09:00", "2026-07-14 09:30");
    e.notes = "Zeitblock aus quorvel\nQuelle: Projekte/Plan.md:13";
    // Seconds relative to the start: -300 is an alarm five minutes before it.
    e.alarmOffsets = { -300 };
    // The uid and the path checked below are read from e after this call, so save has to leave
    // them in the object it was given.
    store->save(e, CalendarSpan::ThisEvent);

    EXPECT_FALSE(e.externalIdentifier.isEmpty());
    EXPECT_EQ(e.localIdentifier, "Lokal/mirvo/" + e.externalIdentifier + ".ics");
    // The whole listing is compared, so a leftover temporary file or a second event file would
    // fail here too.
    EXPECT_EQ(h.entries(), QStringList({ e.externalIdentifier + ".ics", "displayname" }));
    const QByteArray text = readFile(h.file(e.localIdentifier));
    EXPECT_TRUE(text.contains("DTSTART;TZID=Europe/Berlin:20260714T090000\r\n")) << text.toStdString();
    // A TZID on DTSTART refers to a VTIMEZONE in the same file, so the definition has to be
    // written along with the time.
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n")) << text.toStdString();

    auto other = h.open();
    const QList<CalendarEvent> found = day(*other, "2026-07-14");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].title, "Call supplier");
    EXPECT_EQ(found[0].notes, e.notes);
    EXPECT_EQ(found[0].start, local("2026-07-14 09:00"));
    EXPECT_EQ(found[0].end, local("2026-07-14 09:30"));
    EXPECT_EQ(found[0].alarmOffsets, QList<qint64> { -300 });
    EXPECT_EQ(found[0].localIdentifier, e.localIdentifier);
    EXPECT_FALSE(found[0].isOccurrence());
    EXPECT_EQ(other->eventsWithExternalIdentifier(e.externalIdentifier).size(), 1);
    EXPECT_TRUE(other->event(e.localIdentifier).has_value());
    // Identifiers are paths below the store's root, so one that climbs out of it must give no
    // event.
    EXPECT_FALSE(other->event("../" + e.localIdentifier).has_value());
}

TEST(CalendarStoreEvents, UtcSystemZoneWritesUtcTimes)
{
    // No zone is set here: the expected 090000Z needs a system zone of UTC while the test runs.
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-14 09:00", "2026-07-14 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    const QByteArray text = readFile(h.file(e.localIdentifier));
    EXPECT_TRUE(text.contains("DTSTART:20260714T090000Z\r\n")) << text.toStdString();
    // A time ending in Z names no zone, so no definition belongs in the file.
    EXPECT_FALSE(text.contains("VTIMEZONE"));
}

// The system zone is kept between look-ups, but a change of TZ shows at the next one.
TEST(CalendarStoreEvents, AChangedZoneShowsAtOnce)
{
    ScopedZone berlin("Europe/Berlin");
    EXPECT_EQ(local("2026-07-14 09:00").toUTC().time().hour(), 7);
    {
        // Hides the Berlin zone until the closing brace. In July 09:00 is 07:00 UTC in Berlin
        // (UTC+2) and 13:00 UTC in New York (UTC-4), so a stale zone would show in the hour.
        ScopedZone newYork("America/New_York");
        EXPECT_EQ(mirvo::platform::LocalTime::systemZone().id(), "America/New_York");
        EXPECT_EQ(local("2026-07-14 09:00").toUTC().time().hour(), 13);
    }
    EXPECT_EQ(mirvo::platform::LocalTime::systemZone().id(), "Europe/Berlin");
    EXPECT_EQ(local("2026-07-14 09:00").toUTC().time().hour(), 7);
}

TEST(CalendarStoreEvents, RepeatingBlockKeepsItsWallClockTimeAcrossDaylightSaving)
{
    ScopedZone zone("Europe/Berlin");
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Standup", "2026-03-27 09:00", "2026-03-27 09:15");
    RecurrenceRule daily;
    // The end is inclusive: 23:59:59 on 2 April still admits that day's 09:00 block, giving seven
    // occurrences from 27 March on. In summer time it is 21:59:59 UTC, the UNTIL expected in the
    // file.
    daily.until = local("2026-04-02 23:59:59");
    e.recurrence = daily;
    store->save(e, CalendarSpan::ThisEvent);

    auto other = h.open();
    // The window runs past the last day on both sides, so an occurrence too early or too late
    // would be listed.
    const QList<CalendarEvent> week = other->events(local("2026-03-26 00:00"), local("2026-04-05 00:00"));
    EXPECT_EQ(times(week),
        QStringList({ "2026-03-27 09:00-09:15 Standup", "2026-03-28 09:00-09:15 Standup",
            "2026-03-29 09:00-09:15 Standup", "2026-03-30 09:00-09:15 Standup",
            "2026-03-31 09:00-09:15 Standup", "2026-04-01 09:00-09:15 Standup",
            "2026-04-02 09:00-09:15 Standup" }));
    // 09:00 CET is 08:00 UTC before the change and 07:00 UTC after it.
    EXPECT_EQ(week[0].start.toUTC().time().hour(), 8);
    // Index 3 is 30 March, the day after the change to summer time.
    EXPECT_EQ(week[3].start.toUTC().time().hour(), 7);
    for (const CalendarEvent &o : week) {
        EXPECT_EQ(o.occurrenceDate, o.start);
        EXPECT_EQ(o.externalIdentifier, e.externalIdentifier);
    }
    const QByteArray text = readFile(h.file(e.localIdentifier));
    EXPECT_TRUE(text.contains("RRULE:FREQ=DAILY;UNTIL=20260402T215959Z\r\n")) << text.toStdString();
}

TEST(CalendarStoreEvents, WeekdayRuleSkipsTheWeekend)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Focus", "2026-07-10 08:00", "2026-07-10 10:00"); // a Friday
    e.recurrence = weekdays();
    store->save(e, CalendarSpan::ThisEvent);
    // Covers Friday to Tuesday: the 11th and 12th fall out as weekend, leaving the 10th, 13th and
    // 14th.
    const QList<CalendarEvent> found = store->events(local("2026-07-10 00:00"), local("2026-07-15 00:00"));
    EXPECT_EQ(times(found),
        QStringList({ "2026-07-10 08:00-10:00 Focus", "2026-07-13 08:00-10:00 Focus",
            "2026-07-14 08:00-10:00 Focus" }));
    // An occurrence carries the rule of its series, so a caller can edit the rule from any of
    // them.
    ASSERT_TRUE(found[0].recurrence.has_value());
    EXPECT_EQ(found[0].recurrence->daysOfWeek, (QList<int> { 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(readFile(h.file(e.localIdentifier)).contains("RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n"));
}
