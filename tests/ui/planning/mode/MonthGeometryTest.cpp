/*
 * Checks the arithmetic of the month grid without any widget, in two parameterised suites and one
 * plain test. The first suite runs through the cells of a month once, counting the blanks in front
 * and then the days, so a shifted, missing or doubled day shows up. The second takes cell heights
 * just below and at the point where another line fits.
 */
#include "ui/planning/mode/MonthGeometry.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct MonthCase
{
    const char *name;
    QDate month;
    int blanksBefore;
    int rows;
};

class MonthCells : public testing::TestWithParam<MonthCase>
{
};

TEST_P(MonthCells, StartOnMondayInWholeWeeks)
{
    const MonthCase &c = GetParam();
    const auto cells = MonthGeometry::cells(c.month);
    ASSERT_EQ(cells.size() % 7, 0);
    EXPECT_EQ(MonthGeometry::rowCount(cells.size()), c.rows);
    int blanks = 0;
    // The bound comes first, so a month made only of blanks ends the loop and is not read past its
    // end.
    while (blanks < cells.size() && !cells[blanks])
        ++blanks;
    EXPECT_EQ(blanks, c.blanksBefore);
    ASSERT_TRUE(cells[blanks]);
    EXPECT_EQ(*cells[blanks], c.month);
    // The days follow one another, and nothing of the neighbouring months is shown.
    int days = 0;
    for (const auto &cell : cells) {
        if (cell) {
            // The counter moves only on filled cells, so each must hold the day after the filled
            // one before it, whatever blanks surround them.
            EXPECT_EQ(*cell, c.month.addDays(days));
            ++days;
        }
    }
    EXPECT_EQ(days, c.month.daysInMonth());
    EXPECT_FALSE(cells.back() && cells.back()->month() != c.month.month());
}

// The row count follows from blanks plus days, rounded up to whole weeks: August 2026 has 5 + 31 =
// 36, so 42 cells in 6 rows, while February 2027 has 0 + 28 and fills exactly 4.
INSTANTIATE_TEST_SUITE_P(Months, MonthCells,
    testing::Values(MonthCase { "BeginsOnMonday", QDate(2026, 6, 1), 0, 5 },
        MonthCase { "BeginsOnSunday", QDate(2026, 2, 1), 6, 5 },
        MonthCase { "FebruaryOf28DaysFromMonday", QDate(2027, 2, 1), 0, 4 },
        MonthCase { "ThirtyOneDaysFromSaturday", QDate(2026, 8, 1), 5, 6 },
        MonthCase { "ThirtyOneDaysFromSunday", QDate(2027, 8, 1), 6, 6 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MonthCells, AnInvalidMonthHasNoCells)
{
    EXPECT_TRUE(MonthGeometry::cells(QDate()).isEmpty());
    // Even without cells there is one row, never zero.
    EXPECT_EQ(MonthGeometry::rowCount(0), 1);
}

struct LinesCase
{
    const char *name;
    double height;
    int lines;
};

class LinesPerCell : public testing::TestWithParam<LinesCase>
{
};

TEST_P(LinesPerCell, ThirteenPixelsALineBelowTheDayNumber)
{
    EXPECT_EQ(MonthGeometry::linesPerCell(GetParam().height), GetParam().lines);
}

// A height has room for (height − 24) / 13 lines, rounded down: 37 gives 13 / 13 = 1, 36.9 falls
// short of it, and 115 gives 91 / 13 = 7.
INSTANTIATE_TEST_SUITE_P(Heights, LinesPerCell,
    testing::Values(LinesCase { "Tiny", 10, 0 }, LinesCase { "JustShort", 36.9, 0 },
        LinesCase { "One", 37, 1 }, LinesCase { "StillOne", 49, 1 }, LinesCase { "Two", 50, 2 },
        LinesCase { "StillTwo", 62, 2 }, LinesCase { "Seven", 115, 7 }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
