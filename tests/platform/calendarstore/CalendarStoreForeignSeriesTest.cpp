// Series that other programs wrote, changed through the store: what the store adds to such a
// series (RECURRENCE-ID, EXDATE, UNTIL, an override's times) takes the form of the series' DTSTART,
// so that the store itself and khal both still see one occurrence per day.
#include "StoreTestSupport.h"
#include "support/Khal.h"

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
// One row per form a DTSTART can take, with the exact text each edit must leave in that form.
struct SeriesCase
{
    // Also becomes the last part of the test's name, so it must be unique and limited to
    // characters googletest accepts there.
    const char *name;
    const char *file; // in tests/data/calendar/foreign, a weekly series from Monday 6 July 2026 on
    bool allDay;
    // What the store writes into the series, as it must appear in the file.
    QList<QByteArray> written;
    // Text that must be absent: a floating or all-day series refers to no zone. An empty list
    // checks nothing.
    QList<QByteArray> notWritten;
    // The UNTIL of the whole series ended on 20 July, first alone, then with a new rule.
    QByteArray endOnly;
    QByteArray newRule;
};

// Found by googletest through the argument's type; a failure then shows the row's name instead of
// a dump of its bytes.
void PrintTo(const SeriesCase &c, std::ostream *os)
{
    *os << c.name;
}

// The UNTIL in the written lists comes from splitting the series at 27 July: it lies just before
// that occurrence. Floating 09:00 gives 085959, 07:00 UTC gives 065959Z, and a date gives the day
// before, 20260726. Ending the series on 20 July at 23:59:59 Berlin time gives 235959, 215959Z or
// the bare date in the same way.
const SeriesCase kCases[] = {
    { "Floating", "floating-weekly.ics", false,
        { "RECURRENCE-ID:20260713T090000\r\n", "DTSTART:20260713T110000\r\n", "DTEND:20260713T120000\r\n",
            "EXDATE:20260720T090000\r\n", "RRULE:FREQ=WEEKLY;UNTIL=20260727T085959\r\n" },
        { "TZID", "VTIMEZONE" }, "RRULE:FREQ=WEEKLY;UNTIL=20260720T235959\r\n",
        "RRULE:FREQ=DAILY;UNTIL=20260720T235959;INTERVAL=7\r\n" },
    { "Utc", "utc-weekly.ics", false,
        { "RECURRENCE-ID:20260713T070000Z\r\n", "EXDATE:20260720T070000Z\r\n",
            "RRULE:FREQ=WEEKLY;UNTIL=20260727T065959Z\r\n" },
        {}, "RRULE:FREQ=WEEKLY;UNTIL=20260720T215959Z\r\n",
        "RRULE:FREQ=DAILY;UNTIL=20260720T215959Z;INTERVAL=7\r\n" },
    // A zone name only its writer knows (no VTIMEZONE): read on the system clock, kept in the file.
    { "UnnamedZone", "unnamed-zone-weekly.ics", false,
        { "RECURRENCE-ID;TZID=Mitteleuropa:20260713T090000\r\n",
            "EXDATE;TZID=Mitteleuropa:20260720T090000\r\n", "RRULE:FREQ=WEEKLY;UNTIL=20260727T065959Z\r\n" },
        {}, "RRULE:FREQ=WEEKLY;UNTIL=20260720T215959Z\r\n",
        "RRULE:FREQ=DAILY;UNTIL=20260720T215959Z;INTERVAL=7\r\n" },
    { "AllDay", "allday-weekly.ics", true,
        { "RECURRENCE-ID;VALUE=DATE:20260713\r\n", "DTSTART;VALUE=DATE:20260714\r\n",
            "EXDATE;VALUE=DATE:20260720\r\n", "RRULE:FREQ=WEEKLY;UNTIL=20260726\r\n" },
        { "TZID", "VTIMEZONE", "T0000" }, "RRULE:FREQ=WEEKLY;UNTIL=20260720\r\n",
        "RRULE:FREQ=DAILY;UNTIL=20260720;INTERVAL=7\r\n" },
};

class CalendarStoreForeignSeries : public testing::TestWithParam<SeriesCase>
{
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no edit runs without a
    // usable store.
    void SetUp() override
    {
        ASSERT_TRUE(h.open()->hasAccess());
        mirvo::test::writeFile(
            path, readFile(mirvo::test::testData(QStringLiteral("calendar/foreign/") + GetParam().file)));
    }

    // Only events from series.ics count; one from another file on the same day is passed over. If
    // none is found, the failure is recorded but the test goes on with a default event.
    CalendarEvent occurrence(const QString &date)
    {
        for (const CalendarEvent &e : h.open()->events(local(date + " 00:00"), local(date + " 23:59")))
            if (e.localIdentifier == "Lokal/mirvo/series.ics")
                return e;
        ADD_FAILURE() << "no occurrence on " << date.toStdString();
        return {};
    }

    // Gives the store's events in the line format of khal's list, so that one expected list serves
    // for both.
    QStringList listed(const QString &from, int days)
    {
        return mirvo::test::khalLines(*h.open(), from, days);
    }

    // Members are built in this order and destroyed in reverse: the zone is set before the home
    // exists and outlasts it, and path needs h.root.
    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    QString path = h.root + "/Lokal/mirvo/series.ics";
};
} // namespace

TEST_P(CalendarStoreForeignSeries, EditsKeepOneOccurrencePerDay)
{
    const SeriesCase &c = GetParam();
    // Three edits follow, each on an occurrence read again after the previous save: the 13th is
    // moved, the 20th removed, and the series split at the 27th.
    CalendarEvent moved = occurrence("2026-07-13");
    moved.title = "Chor (verlegt)";
    if (c.allDay) {
        // An all-day event has no time to shift, so it moves by a whole day, from the 13th to the
        // 14th.
        moved.start = moved.start.addDays(1);
        moved.end = moved.end.addDays(1);
    } else {
        moved.start = local("2026-07-13 11:00");
        moved.end = local("2026-07-13 12:00");
    }
    h.open()->save(moved, CalendarSpan::ThisEvent);
    h.open()->remove(occurrence("2026-07-20"), CalendarSpan::ThisEvent);
    CalendarEvent later = occurrence("2026-07-27");
    later.title = "Chor neu";
    if (!c.allDay) {
        later.start = local("2026-07-27 10:00");
        later.end = local("2026-07-27 11:00");
    }
    // Ends the old rule before 27 July and carries the series on under the new title and time.
    h.open()->save(later, CalendarSpan::FutureEvents);

    // This is the original series file, which must hold the override, the exclusion and the
    // shortened rule together.
    const QByteArray text = readFile(path);
    for (const QByteArray &part : c.written)
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    for (const QByteArray &part : c.notWritten)
        EXPECT_FALSE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();

    // The 35 days from 6 July end with 9 August, so 3 August is the last Monday in range. The 20th
    // is missing because it was removed.
    const QStringList expected = c.allDay
        ? QStringList({ "2026-07-06 - Chor", "2026-07-14 - Chor (verlegt)", "2026-07-27 - Chor neu",
            "2026-08-03 - Chor neu" })
        : QStringList({ "2026-07-06 09:00-10:00 Chor", "2026-07-13 11:00-12:00 Chor (verlegt)",
            "2026-07-27 10:00-11:00 Chor neu", "2026-08-03 10:00-11:00 Chor neu" });
    EXPECT_EQ(listed("2026-07-06", 35), expected);
    // A moved occurrence keeps the date the rule gave it, the 13th, even where it now lies on the
    // 14th.
    EXPECT_EQ(occurrence(c.allDay ? "2026-07-14" : "2026-07-13").occurrenceDate.date(), QDate(2026, 7, 13));

    const mirvo::test::Khal khal(h.home, h.root + "/Lokal/mirvo");
    // Comes after the store's own checks, so those still count on a machine without khal.
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-06", "35d"), expected);
}

TEST_P(CalendarStoreForeignSeries, ChangingTheWholeSeriesKeepsItsForm)
{
    const SeriesCase &c = GetParam();
    CalendarEvent first = occurrence("2026-07-06");
    // The next line dereferences the rule, so the test must stop here without one.
    ASSERT_TRUE(first.recurrence);
    first.recurrence->until = local("2026-07-20 23:59:59");
    // Starting from the first occurrence, FutureEvents covers the whole series, so the change
    // lands in the same file instead of splitting it.
    h.open()->save(first, CalendarSpan::FutureEvents);
    const QByteArray ended = readFile(path);
    EXPECT_TRUE(ended.contains(c.endOnly)) << c.endOnly.toStdString() << "\n" << ended.toStdString();

    // Read again so that the rule carries the UNTIL just written; the second save must keep it
    // beside the new frequency.
    CalendarEvent again = occurrence("2026-07-06");
    again.recurrence->frequency = mirvo::platform::RecurrenceRule::Frequency::Daily;
    // Every seventh day from a Monday gives the same dates as the weekly rule, so the RRULE text
    // changes but the days do not.
    again.recurrence->interval = 7;
    if (!c.allDay) {
        again.start = local("2026-07-06 10:00");
        again.end = local("2026-07-06 11:00");
    }
    h.open()->save(again, CalendarSpan::FutureEvents);
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.contains(c.newRule)) << c.newRule.toStdString() << "\n" << text.toStdString();
    for (const QByteArray &part : c.notWritten)
        EXPECT_FALSE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();

    const QStringList expected = c.allDay
        ? QStringList({ "2026-07-06 - Chor", "2026-07-13 - Chor", "2026-07-20 - Chor" })
        : QStringList(
            { "2026-07-06 10:00-11:00 Chor", "2026-07-13 10:00-11:00 Chor", "2026-07-20 10:00-11:00 Chor" });
    EXPECT_EQ(listed("2026-07-06", 35), expected);
    const mirvo::test::Khal khal(h.home, h.root + "/Lokal/mirvo");
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-06", "35d"), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CalendarStoreForeignSeries, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<SeriesCase> &row) { return std::string(row.param.name); });
