/*
 * Checks the calendar arithmetic of DayCalendar in Berlin time: carrying a time of day to another
 * day, the start of a month, the six-week month grid, paging by months and the weekday names. Rows
 * give local times, and most results are compared in UTC, where an error of one hour around a
 * clock change shows. The tests create a Berlin object before they call DayCalendar::current(), so
 * that the calendar is made under the zone and locale under test.
 */
#include "core/calendar/DayCalendar.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::DayCalendar;
using mirvo::test::local;
using mirvo::test::ScopedLocale;
using mirvo::test::ScopedZone;

namespace {

QString utcText(const QDateTime &at)
{
    return at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Berlin's clock and a German week, set for one test and put back after it.
struct Berlin
{
    // Members are set up in this order and put back in reverse when the object goes out of scope,
    // so a test has to keep it in a named variable until its last check.
    ScopedZone zone { "Europe/Berlin" };
    ScopedLocale locale;
    explicit Berlin(const QByteArray &localeName = "de_DE.UTF-8")
        : locale(localeName)
    { }
};

struct CarryRow
{
    const char *name;
    const char *source; // local "yyyy-MM-dd HH:mm:ss" in Berlin
    // The date alone counts: 23:00 and 00:10 on 25 October both stand for the 25th.
    const char *day; // local, any time of that day
    const char *expectedUtc;
};

class DayCalendarCarry : public testing::TestWithParam<CarryRow>
{
};

// The time of day is carried by the wall clock, not as a number of hours since midnight: on the
// two change days a naive day-plus-seconds sum is an hour off, and 02:30 in March does not exist.
TEST_P(DayCalendarCarry, KeepsTheWallClockTimeAcrossDaylightSavingChanges)
{
    Berlin berlin;
    const DayCalendar cal = DayCalendar::current();
    const CarryRow &row = GetParam();
    // The offset is that of the target day, not of the source. 23:30:45 on 10 March is carried to
    // 29 March, where the evening is two hours ahead of UTC: 21:30:45. The seconds are kept, while
    // combine() drops them.
    const QDateTime carried = cal.mitTageszeit(local(row.source), local(row.day));
    EXPECT_EQ(utcText(carried), row.expectedUtc);
}

// The skipped 02:30 on 29 March comes out as 01:30 UTC, which is 03:30 in Berlin: it moves on by
// the length of the gap, where combine() would stop at 03:00. The doubled 02:30 on 25 October is
// the first one, still in summer time, so 00:30 UTC and not 01:30.
INSTANTIATE_TEST_SUITE_P(Table, DayCalendarCarry,
    testing::Values(
        CarryRow { "SpringForward_0030", "2026-03-10 00:30:00", "2026-03-29 09:00", "2026-03-28 23:30:00" },
        CarryRow {
            "SpringForward_0230Skipped", "2026-03-10 02:30:00", "2026-03-29 09:00", "2026-03-29 01:30:00" },
        CarryRow { "SpringForward_1200", "2026-03-10 12:00:00", "2026-03-29 00:00", "2026-03-29 10:00:00" },
        CarryRow { "SpringForward_2330", "2026-03-10 23:30:45", "2026-03-29 09:00", "2026-03-29 21:30:45" },
        CarryRow { "FallBack_0030", "2026-10-10 00:30:00", "2026-10-25 09:00", "2026-10-24 22:30:00" },
        CarryRow {
            "FallBack_0230FirstOfTwo", "2026-10-10 02:30:00", "2026-10-25 09:00", "2026-10-25 00:30:00" },
        CarryRow { "FallBack_1200", "2026-10-10 12:00:00", "2026-10-25 23:00", "2026-10-25 11:00:00" },
        CarryRow { "FallBack_2330", "2026-10-10 23:30:00", "2026-10-25 00:10", "2026-10-25 22:30:00" },
        CarryRow { "FromTheChangeDayToTheDayBefore", "2026-03-29 12:00:00", "2026-03-28 08:00",
            "2026-03-28 11:00:00" },
        CarryRow {
            "AfternoonToAnotherDay", "2026-07-03 14:30:15", "2026-07-17 08:00", "2026-07-17 12:30:15" }),
    [](const auto &row) { return std::string(row.param.name); });

struct MonthStartRow
{
    const char *name;
    const char *at; // local
    const char *expectedUtc;
};

class DayCalendarMonthStart : public testing::TestWithParam<MonthStartRow>
{
};

TEST_P(DayCalendarMonthStart, IsMidnightOfTheFirstInTheZone)
{
    Berlin berlin;
    const MonthStartRow &row = GetParam();
    // The offset is the one in force on the first, not at the given moment. 31 March is in summer
    // time, but 1 March 00:00 is winter time and so 23:00 UTC on 28 February; 31 October is in
    // winter time, but its month starts at 22:00 UTC on 30 September.
    EXPECT_EQ(utcText(DayCalendar::current().startOfMonth(local(row.at))), row.expectedUtc);
}

INSTANTIATE_TEST_SUITE_P(Table, DayCalendarMonthStart,
    testing::Values(MonthStartRow { "LastMomentOfMarch", "2026-03-31 23:59:59", "2026-02-28 23:00:00" },
        MonthStartRow { "SummerTimeMonth", "2026-10-31 12:00", "2026-09-30 22:00:00" },
        // Already April in Berlin while UTC still reads the 31st of March.
        MonthStartRow { "ZoneDayNotUtcDay", "2026-04-01 00:30", "2026-03-31 22:00:00" },
        MonthStartRow { "ChangeDay", "2026-03-29 03:30", "2026-02-28 23:00:00" }),
    [](const auto &row) { return std::string(row.param.name); });

struct GridRow
{
    const char *name;
    const char *locale;
    const char *month; // any local moment of the month
    const char *firstDay;
    const char *lastDay;
};

class DayCalendarGrid : public testing::TestWithParam<GridRow>
{
};

TEST_P(DayCalendarGrid, SixWeeksOfMidnightsFromTheLocalesFirstWeekday)
{
    const GridRow &row = GetParam();
    // Replaces the German default, since the row's locale decides on which weekday a grid row
    // starts.
    Berlin berlin(row.locale);
    const DayCalendar cal = DayCalendar::current();
    const QList<QList<QDateTime>> weeks = cal.wochenRaster(local(row.month));
    ASSERT_EQ(weeks.size(), 6);
    // Runs on through the whole grid, so a day that is missing, doubled or out of order makes the
    // comparisons after it fail as well.
    QDate expected = QDate::fromString(QString::fromLatin1(row.firstDay), Qt::ISODate);
    for (const QList<QDateTime> &week : weeks) {
        ASSERT_EQ(week.size(), 7);
        // Both sides count from Monday as 1 to Sunday as 7, as Qt does.
        EXPECT_EQ(week.first().toTimeZone(cal.zone()).date().dayOfWeek(), int(cal.firstWeekday()));
        for (const QDateTime &day : week) {
            // The date has to be read in the calendar's zone: midnight of 29 March in Berlin is
            // still 28 March in UTC.
            const QDateTime wall = day.toTimeZone(cal.zone());
            EXPECT_EQ(wall.date(), expected);
            // Catches steps of 24 hours: from midnight on 29 March such a step lands on 01:00 of
            // the 30th, because that day has 23 hours.
            EXPECT_EQ(wall.time(), QTime(0, 0)) << wall.toString(Qt::ISODate).toStdString();
            expected = expected.addDays(1);
        }
    }
    // Six weeks end 41 days after they begin, for example 23 February to 5 April 2026.
    EXPECT_EQ(weeks.last().last().toTimeZone(cal.zone()).date().toString(Qt::ISODate), row.lastDay);
}

// 1 March 2026 is a Sunday. A week from Monday therefore has to reach back to 23 February, while a
// week from Sunday starts on the first itself.
INSTANTIATE_TEST_SUITE_P(Table, DayCalendarGrid,
    testing::Values(
        GridRow { "MarchGermanFromMonday", "de_DE.UTF-8", "2026-03-29 12:00", "2026-02-23", "2026-04-05" },
        GridRow { "MarchUsFromSunday", "en_US.UTF-8", "2026-03-29 12:00", "2026-03-01", "2026-04-11" },
        GridRow { "OctoberGerman", "de_DE.UTF-8", "2026-10-25 02:30", "2026-09-28", "2026-11-08" },
        GridRow { "OctoberUs", "en_US.UTF-8", "2026-10-01 00:00", "2026-09-27", "2026-11-07" },
        // A 28-day February that starts on the first weekday: the last two weeks are all March.
        GridRow { "ShortFebruaryGerman", "de_DE.UTF-8", "2027-02-14 09:00", "2027-02-01", "2027-03-14" },
        GridRow { "ShortFebruaryUs", "en_US.UTF-8", "2027-02-14 09:00", "2027-01-31", "2027-03-13" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DayCalendar, PagingCrossesTheYearAndLandsOnTheFirst)
{
    Berlin berlin;
    const DayCalendar cal = DayCalendar::current();
    // The results are midnights of the first in Berlin: 1 December 2025 is 23:00 UTC the evening
    // before. From March to April the offset changes from one hour to two, so the same midnight
    // becomes 22:00 UTC.
    EXPECT_EQ(utcText(cal.addMonths(local("2026-01-01 00:00"), -1)), "2025-11-30 23:00:00");
    EXPECT_EQ(utcText(cal.addMonths(local("2026-03-01 00:00"), 1)), "2026-03-31 22:00:00");
    EXPECT_EQ(utcText(cal.addMonths(local("2026-12-01 00:00"), 1)), "2026-12-31 23:00:00");
}

TEST(DayCalendar, WeekdaySymbolsStartWithTheLocalesFirstWeekday)
{
    {
        // The inner scope puts the German settings back before the American ones are set.
        Berlin berlin("de_DE.UTF-8");
        const QStringList symbols = DayCalendar::current().weekdaySymbols();
        ASSERT_EQ(symbols.size(), 7);
        // Qt numbers Monday 1 and Sunday 7. The expected names come from QLocale, so the test does
        // not depend on how Qt shortens German weekdays.
        EXPECT_EQ(symbols.first(), QLocale(QLocale::German).dayName(1, QLocale::ShortFormat));
        EXPECT_EQ(symbols.last(), QLocale(QLocale::German).dayName(7, QLocale::ShortFormat));
    }
    Berlin berlin("en_US.UTF-8");
    const QStringList symbols = DayCalendar::current().weekdaySymbols();
    EXPECT_EQ(symbols.first(), "Sun");
    EXPECT_EQ(symbols.at(1), "Mon");
    EXPECT_EQ(symbols.last(), "Sat");
}

TEST(DayCalendar, InvalidInputsComeBackUnchanged)
{
    Berlin berlin;
    const DayCalendar cal = DayCalendar::current();
    const QDateTime day = local("2026-05-04 10:00");
    // Without a time to carry, the day comes back as given, still at 10:00; combine() gives
    // midnight in that case. Without a day the result is invalid, even though the time is known.
    EXPECT_EQ(cal.mitTageszeit(QDateTime(), day), day);
    EXPECT_FALSE(cal.mitTageszeit(day, QDateTime()).isValid());
    EXPECT_FALSE(cal.startOfMonth(QDateTime()).isValid());
    // No month means no weeks at all, not six weeks of invalid days.
    EXPECT_TRUE(cal.wochenRaster(QDateTime()).isEmpty());
}

} // namespace
