/*
 * Checks the layout arithmetic of one day: which hours the grid shows, how tall an hour is, which
 * events go to the band, where blocks and the now line sit, and which time a height stands for.
 * The tests build a DayGrid from a date, a list of events and a viewport height and read the
 * results without any widget. Times come from short texts through at() and event(), in one fixed
 * zone, so the machine's own date and zone play no part.
 */
#include "ui/planning/timeline/DayGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mirvo {
namespace {

using platform::CalendarEvent;

const QTimeZone kBerlin("Europe/Berlin");
const QDate kDay(2026, 7, 14);

// "HH:mm[:ss]" on the shown day, or with a day offset ("-1 23:00", "+1 01:00").
QDateTime at(const QString &text)
{
    QDate day = kDay;
    QString clock = text;
    // A leading sign marks a day offset: "-1 23:00" splits at the blank into -1 and 23:00, which
    // gives 13 July at 23:00. Without a sign the whole text is the clock.
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        day = kDay.addDays(text.section(u' ', 0, 0).toInt());
        clock = text.section(u' ', 1);
    }
    // fromString needs the exact format, so the length decides: five characters are HH:mm, more
    // carry seconds.
    const QTime time = QTime::fromString(clock, clock.size() > 5 ? "HH:mm:ss" : "HH:mm");
    return QDateTime(day, time, kBerlin);
}

CalendarEvent event(const QString &start, const QString &end, const QString &title = "E", bool allDay = false)
{
    CalendarEvent e;
    e.title = title;
    e.localIdentifier = "Lokal/mirvo/" + title + ".ics";
    e.start = at(start);
    e.end = at(end);
    e.allDay = allDay;
    return e;
}

struct HoursCase
{
    const char *name;
    QList<CalendarEvent> events;
    double viewport;
    int startHour;
    int endHour;
    double hourHeight;
    qsizetype band;
};

class VisibleHours : public ::testing::TestWithParam<HoursCase>
{
};

TEST_P(VisibleHours, FollowTheGridEventsOnly)
{
    const HoursCase &c = GetParam();
    const DayGrid grid(kDay, c.events, c.viewport, kBerlin);
    EXPECT_EQ(grid.startHour(), c.startHour);
    EXPECT_EQ(grid.endHour(), c.endHour);
    EXPECT_NEAR(grid.hourHeight(), c.hourHeight, 0.01);
    EXPECT_NEAR(grid.gridHeight(), c.hourHeight * (c.endHour - c.startHour), 0.1);
    EXPECT_EQ(grid.bandEvents().size(), c.band);
    EXPECT_EQ(grid.gridEvents().size(), c.events.size() - c.band);
    // The day start is the first hour shown, 7:00 on an empty day, not midnight.
    EXPECT_EQ(grid.dayStart(), QDateTime(kDay, QTime(c.startHour, 0), kBerlin));
}

// Hours run from 7 to 20 unless a grid event reaches outside them, and an hour is never under 44
// pixels: 600 / 13 is about 46.2 and fits, 500 / 13 is about 38.5 and becomes 44. An event of
// twenty hours goes to the band and no longer widens the grid: 01:00 to 21:00 leaves 7 to 20,
// while one minute less gives 1 to 21.
INSTANTIATE_TEST_SUITE_P(DayGrid, VisibleHours,
    ::testing::Values(HoursCase { "EmptyDayFitsSixHundred", {}, 600, 7, 20, 600.0 / 13, 0 },
        HoursCase { "EmptyDayScrollsAtFiveHundred", {}, 500, 7, 20, 44, 0 },
        HoursCase { "EarlyEventStartsAtSix", { event("06:30", "07:15") }, 700, 6, 20, 700.0 / 14, 0 },
        HoursCase { "EndAtOneMinutePastAddsAnHour", { event("09:00", "21:01") }, 500, 7, 22, 44, 0 },
        HoursCase { "SecondsAreIgnored", { event("09:00", "21:00:30") }, 500, 7, 21, 44, 0 },
        HoursCase { "PastMidnightRunsToTwentyFour", { event("22:00", "+1 01:00") }, 500, 7, 24, 44, 0 },
        HoursCase { "PreviousEveningStartsAtZero", { event("-1 23:00", "02:00") }, 500, 0, 20, 44, 0 },
        HoursCase { "WholeDayCoverIsInTheBand", { event("-1 08:00", "+1 10:00") }, 500, 7, 20, 44, 1 },
        HoursCase { "TwentyHoursIsInTheBand", { event("01:00", "21:00") }, 500, 7, 20, 44, 1 },
        HoursCase { "JustUnderTwentyHoursStaysInTheGrid", { event("01:00", "20:59") }, 500, 1, 21, 44, 0 },
        HoursCase {
            "AllDayIsInTheBand", { event("00:00", "+1 00:00", "Holiday", true) }, 500, 7, 20, 44, 1 }),
    [](const auto &row) { return std::string(row.param.name); });

struct DropCase
{
    const char *name;
    double y;
    QString expected;
};

class DropSnapping : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(DropSnapping, LandsOnTheNearestQuarterHour)
{
    // An empty day at 500 pixels: hours of 44 pixels from 7:00.
    const DayGrid grid(kDay, {}, 500, kBerlin);
    EXPECT_EQ(grid.date(GetParam().y), at(GetParam().expected));
}

// A quarter is 11 pixels here: 5.5 is exactly half and goes on to 7:15, 5.4 falls back to 7:00.
INSTANTIATE_TEST_SUITE_P(DayGrid, DropSnapping,
    ::testing::Values(DropCase { "TenPixelsIsQuarterPast", 10, "07:15" },
        DropCase { "HalfAQuarterRoundsAway", 5.5, "07:15" }, DropCase { "JustBelowHalfStays", 5.4, "07:00" },
        DropCase { "TwoHoursDown", 88, "09:00" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DayGrid, BlocksAreClampedToTheGridAndNeverBelowEighteenPixels)
{
    // Night and Late open the grid from 0 to 24, so a time's y is simply its hour times 44. Short
    // lasts five minutes, about 3.7 pixels, and is raised to 18.
    const QList<CalendarEvent> events { event("-1 23:00", "02:00", "Night"), event("10:00", "10:05", "Short"),
        event("23:55", "+1 00:30", "Late") };
    const DayGrid grid(kDay, events, 500, kBerlin);
    ASSERT_EQ(grid.startHour(), 0);
    ASSERT_EQ(grid.endHour(), 24);
    const auto blocks = grid.blocks(320);
    ASSERT_EQ(blocks.size(), 3);
    // A block's index points into gridEvents(), so looking blocks up by title keeps the checks
    // free of their order.
    QHash<QString, QRectF> byTitle;
    for (const auto &b : blocks)
        byTitle.insert(grid.gridEvents().at(b.index).title, b.frame);
    EXPECT_EQ(byTitle["Night"].top(), 0) << "an event of the evening before is drawn from the top";
    EXPECT_NEAR(byTitle["Night"].height(), 2 * 44, 0.01);
    EXPECT_NEAR(byTitle["Short"].top(), 10 * 44, 0.01);
    EXPECT_EQ(byTitle["Short"].height(), 18);
    // The top stays at 23:55 although the raised height then reaches past the grid's end.
    EXPECT_NEAR(byTitle["Late"].top(), grid.gridHeight() - 44.0 * 5 / 60, 0.01);
    EXPECT_EQ(byTitle["Late"].height(), 18) << "cut at the grid's end, but never below 18";
}

TEST(DayGrid, OverlappingBlocksShareTheWidthWithAGap)
{
    const QList<CalendarEvent> events { event("09:00", "10:00", "A"), event("09:30", "10:30", "B"),
        event("12:00", "13:00", "C") };
    const DayGrid grid(kDay, events, 500, kBerlin);
    const auto blocks = grid.blocks(320);
    ASSERT_EQ(blocks.size(), 3);
    // 320 wide: 320 − 46 − 12 = 262 usable, two columns of 131 less the 3-pixel gap.
    EXPECT_EQ(blocks[0].frame, QRectF(46, 2 * 44, 128, 44));
    EXPECT_EQ(blocks[1].frame, QRectF(46 + 131, 2.5 * 44, 128, 44));
    // C overlaps nothing and keeps the full width: 262 less the gap is 259.
    EXPECT_EQ(blocks[2].frame, QRectF(46, 5 * 44, 259, 44));
    EXPECT_EQ(grid.slotArea(320), QRectF(46, 0, 274, 13 * 44));
}

TEST(DayGrid, ScrollTargetAndNowLine)
{
    const DayGrid empty(kDay, {}, 500, kBerlin);
    EXPECT_EQ(empty.scrollTargetHour(at("10:20")), 9) << "today: the hour before now";
    EXPECT_EQ(empty.scrollTargetHour(at("00:30")), 7) << "before the grid: clamped to its start";
    EXPECT_EQ(empty.scrollTargetHour(at("+1 10:00")), 7) << "another day without events: the start";
    // The later event is listed first, so the target must come from the earliest start: 11:30 lies
    // in hour 11, and one hour before is 10.
    const DayGrid busy(kDay, { event("13:00", "14:00"), event("11:30", "12:00") }, 500, kBerlin);
    EXPECT_EQ(busy.scrollTargetHour(at("+1 10:00")), 10) << "another day: before its first event";

    ASSERT_TRUE(empty.nowLineY(at("08:30")));
    EXPECT_NEAR(*empty.nowLineY(at("08:30")), 1.5 * 44, 0.01);
    EXPECT_FALSE(empty.nowLineY(at("06:30"))) << "before the grid";
    EXPECT_FALSE(empty.nowLineY(at("21:00"))) << "after the grid";
    EXPECT_FALSE(empty.nowLineY(at("+1 08:30"))) << "another day";
}

} // namespace
} // namespace mirvo
