/*
 * Checks the geometry of a day's timeline: how overlapping events are spread over columns, and how
 * a vertical position becomes minutes on a quarter-hour grid. The layout cases describe blocks by
 * clock times and compare each placement as a short text, in the order of the result. Both parts
 * depend on the height of an hour, because short blocks take more room than their time and
 * positions are given in the same unit.
 */
#include "core/calendar/TimelineMath.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace mirvo;

namespace {

struct Block
{
    const char *title;
    const char *start; // "HH:mm" on one day
    const char *end;
    // Has a default so that rows for timed blocks can leave it out.
    bool allDay = false;
};

struct LayoutCase
{
    const char *name;
    // Pixels for one hour; the same events can overlap at one height and not at another.
    double hourHeight;
    std::vector<Block> blocks;
    // "title:column/count" in the order of the result
    std::vector<std::string> expected;
};

platform::CalendarEvent event(const Block &block)
{
    // A fixed day in UTC has no clock change, so the lengths are exactly those written in the row.
    const QDate day(2026, 3, 16);
    const QTimeZone utc = QTimeZone::utc();
    platform::CalendarEvent e;
    e.title = QString::fromUtf8(block.title);
    e.start = QDateTime(day, QTime::fromString(QString::fromUtf8(block.start), "HH:mm"), utc);
    e.end = QDateTime(day, QTime::fromString(QString::fromUtf8(block.end), "HH:mm"), utc);
    e.allDay = block.allDay;
    return e;
}

class TimelineLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(TimelineLayout, PlacesOverlappingBlocksSideBySide)
{
    QList<platform::CalendarEvent> events;
    for (const Block &b : GetParam().blocks)
        events.append(event(b));
    std::vector<std::string> got;
    // The result is sorted by start and leaves out all-day events, so its order and length can
    // differ from those of the input.
    for (const TimelineMath::Placement &p : TimelineMath::layout(events, GetParam().hourHeight))
        got.push_back(p.event->title.toStdString() + ":" + std::to_string(p.column) + "/"
            + std::to_string(p.columnCount));
    EXPECT_EQ(got, GetParam().expected);
}

// An event takes the lowest free column, and a group of connected events shares one count. In
// Chain, C starts when A ends and takes column 0 again, but B links all three, so the count is 2.
// In ShortAt44, A is drawn until about 09:27 and so overlaps B at 09:15; at 120 it ends at 09:10
// and both stand alone. The minimum length also covers events that end at or before their start.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineLayout,
    testing::Values(LayoutCase { "Empty", 44, {}, {} },
        LayoutCase { "OnlyAllDay", 44, { { "A", "00:00", "00:00", true } }, {} },
        LayoutCase { "Single", 44, { { "A", "09:00", "10:00" } }, { "A:0/1" } },
        LayoutCase {
            "Touching", 44, { { "A", "09:00", "10:00" }, { "B", "10:00", "11:00" } }, { "A:0/1", "B:0/1" } },
        // Ten minutes last about 27 at 44 pixels an hour, 10 at 120.
        LayoutCase {
            "ShortAt44", 44, { { "A", "09:00", "09:10" }, { "B", "09:15", "09:25" } }, { "A:0/2", "B:1/2" } },
        LayoutCase { "ShortAt120", 120, { { "A", "09:00", "09:10" }, { "B", "09:15", "09:25" } },
            { "A:0/1", "B:0/1" } },
        LayoutCase { "EqualStartsKeepTheirOrder", 44,
            { { "A", "09:00", "10:00" }, { "B", "09:00", "10:00" }, { "C", "09:00", "10:00" } },
            { "A:0/3", "B:1/3", "C:2/3" } },
        LayoutCase { "Chain", 44,
            { { "A", "09:00", "10:00" }, { "B", "09:30", "10:30" }, { "C", "10:00", "11:00" } },
            { "A:0/2", "B:1/2", "C:0/2" } },
        // D overlaps only A, but the group has three columns: D shares the group's width, never
        // wider than the room beside B and C.
        LayoutCase { "GroupSharesOneCount", 44,
            { { "A", "09:00", "12:00" }, { "B", "09:00", "10:00" }, { "C", "09:30", "10:30" },
                { "D", "11:00", "12:00" } },
            { "A:0/3", "B:1/3", "C:2/3", "D:1/3" } },
        LayoutCase { "SortedBeforePlacing", 44,
            { { "Late", "11:00", "12:00" }, { "Early", "10:30", "11:30" } }, { "Early:0/2", "Late:1/2" } },
        LayoutCase { "ZeroAndNegativeLength", 44,
            { { "A", "09:00", "09:00" }, { "B", "09:05", "08:00" }, { "C", "13:00", "14:00" } },
            { "A:0/2", "B:1/2", "C:0/1" } },
        LayoutCase { "SeparateGroupsCountApart", 44,
            { { "A", "08:00", "09:00" }, { "B", "08:00", "09:00" }, { "C", "12:00", "13:00" } },
            { "A:0/2", "B:1/2", "C:0/1" } }),
    [](const auto &row) { return std::string(row.param.name); });

struct SnapCase
{
    // May be negative, for a position above the starting point.
    double y;
    double hourHeight;
    int minutes;
};

class TimelineSnap : public testing::TestWithParam<SnapCase>
{
};

TEST_P(TimelineSnap, RoundsToTheQuarterHourHalvesAwayFromZero)
{
    // The position is turned into minutes and rounded to the nearest 15: 50 at 44 an hour is 68.2
    // minutes, or 4.5 quarters and a little more, so 75.
    EXPECT_EQ(TimelineMath::snappedMinutes(GetParam().y, GetParam().hourHeight), GetParam().minutes);
}

// 5.5 at 44 and 7.5 at 60 are both exactly 7.5 minutes, half a quarter, and go up to 15; -7.5 goes
// to -15. An hour height of 0 gives 0 instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineSnap,
    testing::Values(SnapCase { 10, 44, 15 }, SnapCase { 5.5, 44, 15 }, SnapCase { 5, 44, 0 },
        SnapCase { 50, 44, 75 }, SnapCase { 50, 60, 45 }, SnapCase { 7.5, 60, 15 },
        SnapCase { -7.5, 60, -15 }, SnapCase { 7, 60, 0 }, SnapCase { 3, 0, 0 }));

} // namespace
