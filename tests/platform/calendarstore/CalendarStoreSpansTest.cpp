#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::platform::RecurrenceRule;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
// The store lists file by file; the order by start is the service's.
QStringList times(QList<CalendarEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.start.toString("MM-dd HH:mm") + "-" + e.end.toString("HH:mm") + " " + e.title;
    return out;
}

// A daily 09:00–09:30 series from Monday 13 July 2026 on, seen by a fresh reader after each change.
class CalendarStoreSpans : public testing::Test
{
protected:
    void SetUp() override
    {
        auto store = h.open();
        CalendarEvent e = block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
        e.recurrence = RecurrenceRule {};
        store->save(e, CalendarSpan::ThisEvent);
        series = e;
    }

    CalendarEvent occurrence(const QString &date)
    {
        return mirvo::test::occurrenceOn(*h.open(), series, date);
    }

    QStringList week()
    {
        auto store = h.open();
        return times(store->events(local("2026-07-13 00:00"), local("2026-07-18 00:00")));
    }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    CalendarEvent series;
};
} // namespace

TEST_F(CalendarStoreSpans, MovingOneOccurrenceWritesAnOverride)
{
    CalendarEvent e = occurrence("2026-07-15");
    e.start = local("2026-07-15 14:00");
    e.end = local("2026-07-15 14:45");
    h.open()->save(e, CalendarSpan::ThisEvent);
    EXPECT_TRUE(e.detached);
    EXPECT_EQ(week(),
        QStringList({ "07-13 09:00-09:30 Standup", "07-14 09:00-09:30 Standup", "07-15 14:00-14:45 Standup",
            "07-16 09:00-09:30 Standup", "07-17 09:00-09:30 Standup" }));
    const QByteArray text = readFile(h.file(series.localIdentifier));
    EXPECT_TRUE(text.contains("RECURRENCE-ID;TZID=Europe/Berlin:20260715T090000\r\n")) << text.toStdString();

    // Moving it again changes the same override.
    CalendarEvent moved = occurrence("2026-07-15");
    EXPECT_EQ(moved.occurrenceDate, local("2026-07-15 09:00"));
    moved.title = "Standup (spät)";
    h.open()->save(moved, CalendarSpan::ThisEvent);
    EXPECT_EQ(readFile(h.file(series.localIdentifier)).count("RECURRENCE-ID"), 1);
    EXPECT_EQ(week()[2], "07-15 14:00-14:45 Standup (spät)");
}

TEST_F(CalendarStoreSpans, RemovingOneOccurrenceExcludesIt)
{
    CalendarEvent moved = occurrence("2026-07-15");
    moved.start = local("2026-07-15 14:00");
    moved.end = local("2026-07-15 14:30");
    h.open()->save(moved, CalendarSpan::ThisEvent);
    h.open()->remove(occurrence("2026-07-15"), CalendarSpan::ThisEvent);
    h.open()->remove(occurrence("2026-07-16"), CalendarSpan::ThisEvent);
    EXPECT_EQ(week(),
        QStringList(
            { "07-13 09:00-09:30 Standup", "07-14 09:00-09:30 Standup", "07-17 09:00-09:30 Standup" }));
    const QByteArray text = readFile(h.file(series.localIdentifier));
    EXPECT_EQ(text.count("EXDATE;TZID=Europe/Berlin:"), 2) << text.toStdString();
    EXPECT_FALSE(text.contains("RECURRENCE-ID"));
}

TEST_F(CalendarStoreSpans, ChangingFutureOccurrencesSplitsTheSeries)
{
    CalendarEvent e = occurrence("2026-07-15");
    e.start = local("2026-07-15 10:00");
    e.end = local("2026-07-15 10:30");
    h.open()->save(e, CalendarSpan::FutureEvents);
    EXPECT_NE(e.externalIdentifier, series.externalIdentifier);
    EXPECT_NE(e.localIdentifier, series.localIdentifier);
    EXPECT_EQ(week(),
        QStringList({ "07-13 09:00-09:30 Standup", "07-14 09:00-09:30 Standup", "07-15 10:00-10:30 Standup",
            "07-16 10:00-10:30 Standup", "07-17 10:00-10:30 Standup" }));
    EXPECT_TRUE(readFile(h.file(series.localIdentifier)).contains("UNTIL=20260715T065959Z"));
    EXPECT_EQ(h.entries().size(), 3); // displayname and two series
}

TEST_F(CalendarStoreSpans, RemovingFutureOccurrencesEndsTheSeries)
{
    h.open()->remove(occurrence("2026-07-16"), CalendarSpan::FutureEvents);
    EXPECT_EQ(week(),
        QStringList(
            { "07-13 09:00-09:30 Standup", "07-14 09:00-09:30 Standup", "07-15 09:00-09:30 Standup" }));
    h.open()->remove(occurrence("2026-07-13"), CalendarSpan::FutureEvents);
    EXPECT_TRUE(week().isEmpty());
    EXPECT_EQ(h.entries(), QStringList({ "displayname" }));
}

TEST_F(CalendarStoreSpans, FutureEditFromTheFirstOccurrenceChangesTheWholeSeries)
{
    CalendarEvent e = occurrence("2026-07-13");
    e.title = "Daily";
    e.recurrence->until = local("2026-07-15 23:59:59");
    h.open()->save(e, CalendarSpan::FutureEvents);
    EXPECT_EQ(e.externalIdentifier, series.externalIdentifier);
    EXPECT_EQ(week(),
        QStringList({ "07-13 09:00-09:30 Daily", "07-14 09:00-09:30 Daily", "07-15 09:00-09:30 Daily" }));
}

TEST_F(CalendarStoreSpans, WritesLeaveNoTemporaryFiles)
{
    CalendarEvent e = occurrence("2026-07-15");
    e.start = e.start.addSecs(3600);
    e.end = e.end.addSecs(3600);
    h.open()->save(e, CalendarSpan::ThisEvent);
    h.open()->remove(occurrence("2026-07-14"), CalendarSpan::ThisEvent);
    EXPECT_EQ(h.entries(), QStringList({ series.externalIdentifier + ".ics", "displayname" }));
}
