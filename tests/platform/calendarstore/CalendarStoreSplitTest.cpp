// "This and future" edits split a series in two files. What the user did to single occurrences
// travels with them: moved and removed occurrences before the split stay in the old series, later
// ones follow into the new series (re-aimed at its moved occurrences), and a COUNT still ends both
// parts where the series ended.
#include "StoreTestSupport.h"
#include "support/Khal.h"

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::RecurrenceRule;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::occurrenceOn;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
struct SplitCase
{
    const char *name;
    // The new times of Monday 27 July's occurrence and the new rule's interval, from there on.
    const char *start;
    const char *end;
    int interval;
    QStringList listed; // by the store and by khal, 6 July to 28 August
    QList<QByteArray> inNewFile;
    QList<QByteArray> notInNewFile;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

const SplitCase kSplits[] = {
    { "LaterTime", "2026-07-27 10:00", "2026-07-27 10:30", 1,
        { "2026-07-06 09:00-09:30 Sync", "2026-07-14 11:00-11:30 Sync", "2026-07-27 10:00-10:30 Sync",
            "2026-08-11 14:00-14:30 Sync (verlegt)", "2026-08-17 10:00-10:30 Sync",
            "2026-08-24 10:00-10:30 Sync" },
        { "EXDATE;TZID=Europe/Berlin:20260803T100000\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20260810T100000\r\n",
            "DTSTART;TZID=Europe/Berlin:20260811T140000\r\n", "SUMMARY:Sync (verlegt)\r\n" },
        { "20260803T090000", "20260810T090000" } },
    { "NextDay", "2026-07-28 09:00", "2026-07-28 09:30", 1,
        { "2026-07-06 09:00-09:30 Sync", "2026-07-14 11:00-11:30 Sync", "2026-07-28 09:00-09:30 Sync",
            "2026-08-11 14:00-14:30 Sync (verlegt)", "2026-08-18 09:00-09:30 Sync",
            "2026-08-25 09:00-09:30 Sync" },
        { "EXDATE;TZID=Europe/Berlin:20260804T090000\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20260811T090000\r\n",
            "DTSTART;TZID=Europe/Berlin:20260811T140000\r\n" },
        { "20260803", "20260810" } },
    // Every other week from the 27th: the removed 3 August is no occurrence of the new rule any more.
    { "EveryOtherWeek", "2026-07-27 10:00", "2026-07-27 10:30", 2,
        { "2026-07-06 09:00-09:30 Sync", "2026-07-14 11:00-11:30 Sync", "2026-07-27 10:00-10:30 Sync",
            "2026-08-11 14:00-14:30 Sync (verlegt)", "2026-08-24 10:00-10:30 Sync" },
        { "RECURRENCE-ID;TZID=Europe/Berlin:20260810T100000\r\n", "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n" },
        { "EXDATE" } },
    // Every third week: neither later exception names an occurrence of the new series.
    { "EveryThirdWeek", "2026-07-27 10:00", "2026-07-27 10:30", 3,
        { "2026-07-06 09:00-09:30 Sync", "2026-07-14 11:00-11:30 Sync", "2026-07-27 10:00-10:30 Sync",
            "2026-08-17 10:00-10:30 Sync" },
        {}, { "EXDATE", "RECURRENCE-ID", "verlegt" } },
};

class SplitFixture : public testing::Test
{
protected:
    // A weekly series on Mondays 09:00–09:30 from 6 July 2026 on.
    CalendarEvent weekly(int count = 0)
    {
        CalendarEvent e = block("Sync", "2026-07-06 09:00", "2026-07-06 09:30");
        e.recurrence = RecurrenceRule {};
        e.recurrence->frequency = RecurrenceRule::Frequency::Weekly;
        e.recurrence->count = count;
        h.open()->save(e, CalendarSpan::ThisEvent);
        return e;
    }

    CalendarEvent occurrence(const CalendarEvent &series, const QString &date)
    {
        return occurrenceOn(*h.open(), series, date);
    }

    void move(const CalendarEvent &series, const QString &date, const QString &start, const QString &end,
        const QString &title = QStringLiteral("Sync"))
    {
        CalendarEvent e = occurrence(series, date);
        e.start = local(start);
        e.end = local(end);
        e.title = title;
        h.open()->save(e, CalendarSpan::ThisEvent);
    }

    QStringList listedFrom(const QString &from, int days)
    {
        return mirvo::test::khalLines(*h.open(), from, days);
    }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    mirvo::test::Khal khal { h.home, h.root + "/Lokal/mirvo" };
};

class CalendarStoreSplit : public SplitFixture, public testing::WithParamInterface<SplitCase>
{
};

// With the second occurrence removed or not.
class CalendarStoreSplitCount : public SplitFixture, public testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P(CalendarStoreSplit, LaterExceptionsFollowTheNewSeries)
{
    const SplitCase &c = GetParam();
    const CalendarEvent series = weekly();
    move(series, "2026-07-13", "2026-07-14 11:00", "2026-07-14 11:30");
    h.open()->remove(occurrence(series, "2026-07-20"), CalendarSpan::ThisEvent);
    h.open()->remove(occurrence(series, "2026-08-03"), CalendarSpan::ThisEvent);
    move(series, "2026-08-10", "2026-08-11 14:00", "2026-08-11 14:30", "Sync (verlegt)");

    CalendarEvent later = occurrence(series, "2026-07-27");
    later.start = local(c.start);
    later.end = local(c.end);
    later.recurrence->interval = c.interval;
    h.open()->save(later, CalendarSpan::FutureEvents);
    ASSERT_NE(later.localIdentifier, series.localIdentifier);

    EXPECT_EQ(listedFrom("2026-07-06", 54), c.listed);
    const QByteArray before = readFile(h.file(series.localIdentifier));
    for (const char *kept : { "RECURRENCE-ID;TZID=Europe/Berlin:20260713T090000\r\n",
             "EXDATE;TZID=Europe/Berlin:20260720T090000\r\n" })
        EXPECT_TRUE(before.contains(kept)) << kept << "\n" << before.toStdString();
    for (const char *gone : { "202608", "verlegt" })
        EXPECT_FALSE(before.contains(gone)) << gone << "\n" << before.toStdString();
    const QByteArray after = readFile(h.file(later.localIdentifier));
    for (const QByteArray &part : c.inNewFile)
        EXPECT_TRUE(after.contains(part)) << part.toStdString() << "\n" << after.toStdString();
    for (const QByteArray &part : c.notInNewFile)
        EXPECT_FALSE(after.contains(part)) << part.toStdString() << "\n" << after.toStdString();
    EXPECT_EQ(after.count("UID:" + later.externalIdentifier.toUtf8()), after.count("BEGIN:VEVENT"));

    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-06", "54d"), c.listed);
}

INSTANTIATE_TEST_SUITE_P(Edits, CalendarStoreSplit, testing::ValuesIn(kSplits),
    [](const testing::TestParamInfo<SplitCase> &row) { return std::string(row.param.name); });

// COUNT=10 split at the fourth occurrence, once as is and once with the second removed: a removed
// occurrence still counts, so the series still ends on the tenth Monday.
TEST_P(CalendarStoreSplitCount, BothPartsTogetherKeepTheCount)
{
    const bool removeSecond = GetParam();
    const CalendarEvent series = weekly(10);
    if (removeSecond)
        h.open()->remove(occurrence(series, "2026-07-13"), CalendarSpan::ThisEvent);
    CalendarEvent later = occurrence(series, "2026-07-27");
    later.start = local("2026-07-27 10:00");
    later.end = local("2026-07-27 10:30");
    h.open()->save(later, CalendarSpan::FutureEvents);
    ASSERT_TRUE(later.recurrence);
    EXPECT_EQ(later.recurrence->count, 7);

    QStringList expected;
    for (int week = 0; week < 10; ++week) {
        if (removeSecond && week == 1)
            continue;
        expected << local("2026-07-06 00:00").addDays(7 * week).toString("yyyy-MM-dd ")
                + (week < 3 ? "09:00-09:30 Sync" : "10:00-10:30 Sync");
    }
    EXPECT_EQ(listedFrom("2026-07-06", 180), expected);
    EXPECT_EQ(occurrence(later, "2026-09-07").recurrence->count, 7);

    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-06", "180d"), expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, CalendarStoreSplitCount, testing::Bool(),
    [](const testing::TestParamInfo<bool> &row) { return row.param ? "SecondRemoved" : "Plain"; });

namespace {
// A weekly series from Monday 6 July 2026 on, in the forms other programs write.
struct ForeignForm
{
    const char *name;
    const char *file; // in tests/data/calendar/foreign
    bool allDay;
};

void PrintTo(const ForeignForm &c, std::ostream *os)
{
    *os << c.name;
}

class CalendarStoreSplitForeign : public SplitFixture, public testing::WithParamInterface<ForeignForm>
{
};
} // namespace

// The old series keeps its own form; the new one is written in the store's, and what it takes over
// names its occurrences in that form.
TEST_P(CalendarStoreSplitForeign, LaterExceptionsFollowInTheNewSeriesForm)
{
    const ForeignForm &c = GetParam();
    ASSERT_TRUE(h.open()->hasAccess());
    const QString path = h.root + "/Lokal/mirvo/series.ics";
    mirvo::test::writeFile(
        path, readFile(mirvo::test::testData(QStringLiteral("calendar/foreign/") + c.file)));
    CalendarEvent series;
    series.externalIdentifier = QString::fromLatin1(c.file).chopped(4) + "@example.org";

    h.open()->remove(occurrence(series, "2026-08-03"), CalendarSpan::ThisEvent);
    CalendarEvent moved = occurrence(series, "2026-08-10");
    moved.title = "Chor (verlegt)";
    moved.start = c.allDay ? moved.start.addDays(2) : local("2026-08-10 14:00");
    moved.end = c.allDay ? moved.end.addDays(2) : local("2026-08-10 15:00");
    h.open()->save(moved, CalendarSpan::ThisEvent);

    // Timed series move to 10:00, all-day ones to Tuesdays.
    CalendarEvent later = occurrence(series, "2026-07-27");
    later.start = c.allDay ? later.start.addDays(1) : local("2026-07-27 10:00");
    later.end = c.allDay ? later.end.addDays(1) : local("2026-07-27 11:00");
    h.open()->save(later, CalendarSpan::FutureEvents);

    const QStringList expected = c.allDay
        ? QStringList({ "2026-07-06 - Chor", "2026-07-13 - Chor", "2026-07-20 - Chor", "2026-07-28 - Chor",
            "2026-08-12 - Chor (verlegt)", "2026-08-18 - Chor", "2026-08-25 - Chor" })
        : QStringList(
            { "2026-07-06 09:00-10:00 Chor", "2026-07-13 09:00-10:00 Chor", "2026-07-20 09:00-10:00 Chor",
                "2026-07-27 10:00-11:00 Chor", "2026-08-10 14:00-15:00 Chor (verlegt)",
                "2026-08-17 10:00-11:00 Chor", "2026-08-24 10:00-11:00 Chor" });
    EXPECT_EQ(listedFrom("2026-07-06", 54), expected);

    const QByteArray after = readFile(h.file(later.localIdentifier));
    const QList<QByteArray> named = c.allDay
        ? QList<QByteArray>({ "EXDATE;VALUE=DATE:20260804\r\n", "RECURRENCE-ID;VALUE=DATE:20260811\r\n" })
        : QList<QByteArray>({ "EXDATE;TZID=Europe/Berlin:20260803T100000\r\n",
            "RECURRENCE-ID;TZID=Europe/Berlin:20260810T100000\r\n" });
    for (const QByteArray &part : named)
        EXPECT_TRUE(after.contains(part)) << part.toStdString() << "\n" << after.toStdString();
    EXPECT_FALSE(readFile(path).contains("202608")) << readFile(path).toStdString();

    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-06", "54d"), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CalendarStoreSplitForeign,
    testing::Values(ForeignForm { "Floating", "floating-weekly.ics", false },
        ForeignForm { "Utc", "utc-weekly.ics", false },
        ForeignForm { "UnnamedZone", "unnamed-zone-weekly.ics", false },
        ForeignForm { "AllDay", "allday-weekly.ics", true }),
    [](const testing::TestParamInfo<ForeignForm> &row) { return std::string(row.param.name); });
