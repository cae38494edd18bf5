/*
 * Tests how the service finds events again from stored markers, and what it does with them
 * afterwards: deleting with a span, recognising an existing block and adding an alarm. A marker is
 * an external UID or a local identifier, and a UID may carry "@" and a date to name one occurrence
 * of a series. The lookup tests share a fixture with one weekly series and several single events,
 * while the block and alarm tests start from an empty home and save their own event.
 */
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

using mirvo::CalendarEvent;
using mirvo::CalendarService;
using mirvo::CalendarSpan;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ServiceHome;

namespace {
// A weekly series ABC on Mondays at 09:00 from 6 July 2026, and single events with awkward UIDs.
class CalendarServiceLookup : public testing::Test
{
protected:
    void SetUp() override
    {
        h.item("abc.ics", "ABC", "Weekly", "2026-07-06 09:00", "2026-07-06 09:30", "RRULE:FREQ=WEEKLY");
        h.item("whole.ics", "ABC@notadate", "Whole", "2026-07-07 10:00", "2026-07-07 11:00");
        h.item("at.ics", "@2026-07-13", "At", "2026-07-08 10:00", "2026-07-08 11:00");
        // One event's UID is another event's local identifier.
        h.item("a.ics", "Lokal/mirvo/b.ics", "By UID", "2026-07-09 10:00", "2026-07-09 11:00");
        h.item("b.ics", "B", "By path", "2026-07-09 12:00", "2026-07-09 13:00");
        service = h.service();
    }

    // The start date is part of the answer because a series and its occurrences share a title;
    // only the date tells which of them was found.
    QString titleOf(const QString &id)
    {
        const auto e = service->findEvent(id);
        return e ? e->title + " " + CalendarService::formatDate(e->start) : QString("none");
    }

    // Declared before the service, so it is destroyed after it and the files outlive their reader.
    ServiceHome h;
    std::unique_ptr<CalendarService> service;
};

struct LookupRow
{
    const char *name;
    const char *id;
    const char *expected;
};

// The base fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CalendarServiceFindEvent : public CalendarServiceLookup, public testing::WithParamInterface<LookupRow>
{
};
} // namespace

TEST_P(CalendarServiceFindEvent, FindsWhatTheMarkerNames)
{
    EXPECT_EQ(titleOf(GetParam().id), GetParam().expected);
}

// 14 July is a Tuesday without an occurrence, so the lookup falls back to the series and its first
// date, 6 July. "Lokal/mirvo/b.ics" is the UID of a.ics and also the path of b.ics, and the UID
// wins. A date after a local identifier does not select an occurrence: the row for 20 July still
// expects the series from 6 July.
INSTANTIATE_TEST_SUITE_P(Ids, CalendarServiceFindEvent,
    testing::Values(LookupRow { "Occurrence", "ABC@2026-07-13", "Weekly 2026-07-13" },
        LookupRow { "NoOccurrenceThatDayGivesTheSeries", "ABC@2026-07-14", "Weekly 2026-07-06" },
        LookupRow { "SeriesItself", "ABC", "Weekly 2026-07-06" },
        LookupRow { "NotADateIsLookedUpWhole", "ABC@notadate", "Whole 2026-07-07" },
        LookupRow { "EmptySeriesIsLookedUpWhole", "@2026-07-13", "At 2026-07-08" },
        LookupRow { "ExternalBeforeLocal", "Lokal/mirvo/b.ics", "By UID 2026-07-09" },
        LookupRow { "LocalIdentifier", "Lokal/mirvo/a.ics", "By UID 2026-07-09" },
        LookupRow { "LocalOccurrence", "Lokal/mirvo/abc.ics@2026-07-20", "Weekly 2026-07-06" },
        LookupRow { "Nothing", "XYZ@2026-07-13", "none" }),
    [](const testing::TestParamInfo<LookupRow> &row) { return row.param.name; });

TEST_F(CalendarServiceLookup, OccurrenceKeyFindsTheOccurrenceAgain)
{
    // With Mondays on 6, 13 and 20 July, this is the third occurrence.
    const CalendarEvent third = *service->occurrence("ABC", QDate(2026, 7, 20));
    EXPECT_EQ(CalendarService::occurrenceKey(third), "ABC@2026-07-20");
    EXPECT_EQ(service->findEvent(CalendarService::occurrenceKey(third))->start, local("2026-07-20 09:00"));
}

TEST_F(CalendarServiceLookup, BatchReadsEachDayOnce)
{
    service->beginBatch();
    ASSERT_TRUE(service->occurrence("ABC", QDate(2026, 7, 13)).has_value());
    // Rewriting the file moves the series from Mondays to Tuesdays. Inside the batch 13 July still
    // shows the old Monday, as that day was already read; after endBatch() the occurrence is on 14
    // July instead.
    h.item("abc.ics", "ABC", "Weekly", "2026-07-07 09:00", "2026-07-07 09:30", "RRULE:FREQ=WEEKLY");
    EXPECT_TRUE(service->occurrence("ABC", QDate(2026, 7, 13)).has_value()) << "the day comes from the batch";
    service->endBatch();
    EXPECT_FALSE(service->occurrence("ABC", QDate(2026, 7, 13)).has_value());
    EXPECT_TRUE(service->occurrence("ABC", QDate(2026, 7, 14)).has_value());
}

TEST_F(CalendarServiceLookup, DeletingWithASpan)
{
    EXPECT_TRUE(service->deleteEvent(*service->findEvent("ABC@2026-07-13"), CalendarSpan::ThisEvent).ok());
    // The occurrence of 13 July is gone, but its marker still finds the series through the
    // fallback, so the answer is 6 July and not "none".
    EXPECT_EQ(titleOf("ABC@2026-07-13"), "Weekly 2026-07-06");
    EXPECT_EQ(titleOf("ABC@2026-07-20"), "Weekly 2026-07-20");
    // Removes 20 July and what follows, so 27 July falls back to the series as well.
    EXPECT_TRUE(service->deleteEvent(*service->findEvent("ABC@2026-07-20"), CalendarSpan::FutureEvents).ok());
    EXPECT_EQ(titleOf("ABC@2026-07-27"), "Weekly 2026-07-06");
    // occurrence() has no fallback to the series, so it shows directly that the day is empty.
    EXPECT_FALSE(service->occurrence("ABC", QDate(2026, 7, 27)).has_value());
    EXPECT_TRUE(service->deleteEvent(*service->findEvent("B"), CalendarSpan::ThisEvent).ok());
    EXPECT_EQ(titleOf("B"), "none");
}

namespace {
struct BlockRow
{
    const char *name;
    const char *title;
    int offsetSecs;
    bool found;
};
class CalendarServiceExistingBlock : public testing::TestWithParam<BlockRow>
{
};
} // namespace

// The event is saved with its start shifted by the row's offset, then searched for at exactly
// 09:00.
TEST_P(CalendarServiceExistingBlock, MatchesTitleAndStartWithinAMinute)
{
    ServiceHome h;
    auto service = h.service();
    CalendarEvent e = mirvo::test::block("Call supplier", "2026-07-14 09:00", "2026-07-14 09:30");
    e.start = e.start.addSecs(GetParam().offsetSecs);
    EXPECT_TRUE(service->saveEvent(e, CalendarSpan::ThisEvent).ok());
    const auto calendar = *service->store().calendar("Lokal/mirvo");
    const auto found = service->existingBlock(GetParam().title, local("2026-07-14 09:00"), calendar);
    EXPECT_EQ(found.has_value(), GetParam().found);
    if (found) {
        EXPECT_EQ(found->externalIdentifier, e.externalIdentifier);
    }
}

// The distance must stay below 60 seconds in both directions: 59 matches, 60 does not. Titles are
// compared with case, so "Call Supplier" is another block.
INSTANTIATE_TEST_SUITE_P(Blocks, CalendarServiceExistingBlock,
    testing::Values(BlockRow { "Same", "Call supplier", 0, true },
        BlockRow { "FiftyNineLater", "Call supplier", 59, true },
        BlockRow { "FiftyNineEarlier", "Call supplier", -59, true },
        BlockRow { "SixtyLater", "Call supplier", 60, false },
        BlockRow { "SixtyEarlier", "Call supplier", -60, false },
        BlockRow { "OtherTitle", "Call Supplier", 0, false }),
    [](const testing::TestParamInfo<BlockRow> &row) { return row.param.name; });

TEST(CalendarServiceAlarm, AddsOneAlarmOnlyWhereNoneIs)
{
    ServiceHome h;
    auto service = h.service();
    CalendarEvent e = mirvo::test::block("Call", "2026-07-14 09:00", "2026-07-14 09:30");
    EXPECT_TRUE(service->saveEvent(e, CalendarSpan::ThisEvent).ok());
    // No value and a negative one both mean that no alarm is added, and the result is false.
    EXPECT_FALSE(service->ensureAlarm(e, std::nullopt));
    EXPECT_FALSE(service->ensureAlarm(e, -1));
    EXPECT_TRUE(service->ensureAlarm(e, 5));
    // Offsets are seconds relative to the start, so 5 minutes become -300. A new service is asked,
    // so the value has to come from what was saved and not from the event in memory.
    EXPECT_EQ(h.service()->findEvent(e.externalIdentifier)->alarmOffsets, QList<qint64> { -300 });
    // An alarm already exists, so the 10 minutes are refused and -300 stays.
    EXPECT_FALSE(service->ensureAlarm(e, 10));
    EXPECT_EQ(h.service()->findEvent(e.externalIdentifier)->alarmOffsets, QList<qint64> { -300 });
    EXPECT_EQ(readFile(h.file(e.localIdentifier)).count("BEGIN:VALARM"), 1);
}

TEST(CalendarServiceAlarm, AlarmAtTheStartForZeroMinutes)
{
    ServiceHome h;
    auto service = h.service();
    CalendarEvent e = mirvo::test::block("Call", "2026-07-14 09:00", "2026-07-14 09:30");
    EXPECT_TRUE(service->saveEvent(e, CalendarSpan::ThisEvent).ok());
    // Zero is a real setting, unlike nullopt or -1: it adds an alarm with offset 0, at the start
    // itself.
    EXPECT_TRUE(service->ensureAlarm(e, 0));
    EXPECT_EQ(h.service()->findEvent(e.externalIdentifier)->alarmOffsets, QList<qint64> { 0 });
}
