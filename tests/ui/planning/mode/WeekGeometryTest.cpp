/*
 * Checks the pure calculations behind the week view: the Monday and ISO number of a week, the
 * width of a column, the frame of a block and the start time for a drop height. Blocks and drops
 * share one scale, 44 pixels to the hour counted from 06:00, so a block and a drop at the same
 * height mean the same time. Tests that deal in clock times set the zone before they make any.
 */
#include "ui/planning/mode/WeekGeometry.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;

namespace {

struct WeekStartCase
{
    const char *name;
    QDate day;
    QDate monday;
    int week;
};

class WeekStart : public testing::TestWithParam<WeekStartCase>
{
};

TEST_P(WeekStart, IsTheMondayOfTheIsoWeek)
{
    const WeekStartCase &c = GetParam();
    const QDate monday = WeekGeometry::startOfWeek(c.day);
    EXPECT_EQ(monday, c.monday);
    // The number is asked of the Monday, not of the day itself; for 1 January 2027 that is 28
    // December 2026, in week 53.
    EXPECT_EQ(WeekGeometry::isoWeekNumber(monday), c.week);
}

INSTANTIATE_TEST_SUITE_P(Days, WeekStart,
    testing::Values(WeekStartCase { "Sunday", QDate(2026, 12, 13), QDate(2026, 12, 7), 50 },
        WeekStartCase { "Monday", QDate(2026, 12, 14), QDate(2026, 12, 14), 51 },
        // A Friday in ISO week 53 of the year before: the week runs 28 December – 3 January.
        WeekStartCase { "NewYear2027", QDate(2027, 1, 1), QDate(2026, 12, 28), 53 },
        WeekStartCase { "LastDayOfWeek53", QDate(2027, 1, 3), QDate(2026, 12, 28), 53 }),
    [](const auto &row) { return std::string(row.param.name); });

struct WidthCase
{
    const char *name;
    double offered;
    double column;
};

class ColumnWidth : public testing::TestWithParam<WidthCase>
{
};

TEST_P(ColumnWidth, ShareTheWidthRightOfTheGutter)
{
    EXPECT_DOUBLE_EQ(WeekGeometry::columnWidth(GetParam().offered), GetParam().column);
}

// A gutter of 44 pixels is taken off and the rest shared by seven days: (744 − 44) / 7 = 100 and
// (324 − 44) / 7 = 40. Below that the column stays at 40, so the week becomes wider than the space
// offered.
INSTANTIATE_TEST_SUITE_P(Widths, ColumnWidth,
    testing::Values(WidthCase { "Wide", 744, 100 }, WidthCase { "JustEnough", 324, 40 },
        WidthCase { "Narrower", 200, 40 }, WidthCase { "Nothing", 0, 40 }),
    [](const auto &row) { return std::string(row.param.name); });

platform::CalendarEvent event(const QString &start, const QString &end)
{
    platform::CalendarEvent e;
    e.start = local(start);
    e.end = local(end);
    return e;
}

TEST(WeekBlockFrame, ThreeOverlappingEventsShareAHundredPixelColumn)
{
    // Needs a name: an unnamed object would end with this statement, before the times below are
    // made.
    test::ScopedZone zone("Europe/Berlin");
    const QList<platform::CalendarEvent> events { event("2026-12-14 09:00", "2026-12-14 10:00"),
        event("2026-12-14 09:15", "2026-12-14 10:30"), event("2026-12-14 09:30", "2026-12-14 11:00") };
    const QDateTime dayStart = WeekGeometry::dayStart(QDate(2026, 12, 14));
    // Heights count from here: 09:00 lies 3 × 44 = 132 pixels down, and each quarter hour adds 11,
    // which gives 143 and 154. The durations of 60, 75 and 90 minutes become 44, 55 and 66.
    ASSERT_EQ(dayStart, local("2026-12-14 06:00"));
    QList<QRect> frames;
    for (const TimelineMath::Placement &p : TimelineMath::layout(events, WeekGeometry::kHourHeight))
        frames.append(WeekGeometry::blockFrame(p, dayStart, 100));
    // (100 − 4) / 3 = 32 per block, two of it margin.
    EXPECT_EQ(
        frames, (QList<QRect> { QRect(2, 132, 30, 44), QRect(34, 143, 30, 55), QRect(66, 154, 30, 66) }));
}

TEST(WeekBlockFrame, ATenMinuteEventIsEighteenPixelsHigh)
{
    test::ScopedZone zone("Europe/Berlin");
    const QList<platform::CalendarEvent> events { event("2026-12-14 08:00", "2026-12-14 08:10") };
    const auto placed = TimelineMath::layout(events, WeekGeometry::kHourHeight);
    ASSERT_EQ(placed.size(), 1);
    const QRect frame = WeekGeometry::blockFrame(placed[0], WeekGeometry::dayStart(QDate(2026, 12, 14)), 100);
    // Ten minutes would be about 7 pixels, so the least height of 18 applies. Alone in its column
    // the block gets 100 − 4 − 2 = 94 pixels of width, and 08:00 lies 2 × 44 = 88 down.
    EXPECT_EQ(frame, QRect(2, 88, 94, 18));
}

struct DropCase
{
    const char *name;
    double y;
    // Kept as text and converted inside the test, because the table of cases is built before the
    // test has set its zone.
    const char *start;
};

class DropStart : public testing::TestWithParam<DropCase>
{
};

TEST_P(DropStart, SnapsToTheNearestQuarterHourHalvesUp)
{
    test::ScopedZone zone("Europe/Berlin");
    const QDateTime dayStart = WeekGeometry::dayStart(QDate(2026, 12, 14));
    EXPECT_EQ(WeekGeometry::dropStart(dayStart, GetParam().y), local(GetParam().start));
}

// A quarter hour is 11 pixels: 50 / 11 = 4.5 and a little more, so five quarters after 06:00,
// 07:15. At 5.5 the half rounds up to one quarter, at 5 it rounds down to none.
INSTANTIATE_TEST_SUITE_P(Heights, DropStart,
    testing::Values(DropCase { "Fifty", 50, "2026-12-14 07:15" },
        DropCase { "ExactlyHalfAQuarter", 5.5, "2026-12-14 06:15" },
        DropCase { "Five", 5, "2026-12-14 06:00" }, DropCase { "Top", 0, "2026-12-14 06:00" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
