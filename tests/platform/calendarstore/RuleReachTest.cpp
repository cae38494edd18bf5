// How far libical would have to look for the next occurrence of a rule, worked out before it is
// asked: the days it would look through in vain at most, over the whole cycle of the calendar, or
// none at all when the rule's parts select no day.
#include "platform/calendarstore/RuleReach.h"

#include <gtest/gtest.h>

#include <ostream>

using mirvo::platform::RuleReach;

namespace {
struct ReachCase
{
    const char *name;
    const char *rule;
    const char *start; // DTSTART's date, yyyy-MM-dd
    qint64 fruitlessDays; // -1: never
};

void PrintTo(const ReachCase &c, std::ostream *os)
{
    *os << c.name;
}

const ReachCase kCases[] = {
    { "LastMondayOfTheMonth", "FREQ=MONTHLY;BYSETPOS=-1;BYDAY=MO", "2026-07-27", 0 },
    { "EveryFebruaryFromJuly", "FREQ=MONTHLY;BYMONTH=2", "2026-07-06", 11 * 31 },
    // 2096 to 2104: 2100 has no leap day.
    { "TwentyNinthOfFebruary", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "2024-02-29", 7 * 366 },
    { "WorkdaysEveryDay", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "2026-07-06", 2 },
    { "MondaysEverySeventhDayFromATuesday", "FREQ=DAILY;INTERVAL=7;BYDAY=MO", "2026-07-07", -1 },
    { "SetPositionBeyondTheMonth", "FREQ=MONTHLY;BYSETPOS=-366;BYDAY=MO", "2026-07-06", -1 },
    { "SixthMondayByPosition", "FREQ=MONTHLY;BYSETPOS=6;BYDAY=MO", "2026-07-06", -1 },
    { "Day366InJanuary", "FREQ=YEARLY;BYYEARDAY=366;BYMONTH=1", "2026-07-06", -1 },
    { "Week53InJune", "FREQ=YEARLY;BYWEEKNO=53;BYMONTH=6", "2026-07-06", -1 },
    { "EighthMondayOfAWeek", "FREQ=WEEKLY;BYMONTH=2;BYSETPOS=8;BYDAY=MO", "2026-07-06", -1 },
    { "FebruaryVisitedNever", "FREQ=MONTHLY;INTERVAL=12;BYMONTH=2", "2026-07-06", -1 },
    // Two times a day make two starts a day for BYSETPOS to count.
    { "SecondStartOfADay", "FREQ=DAILY;BYHOUR=9,17;BYSETPOS=2", "2026-07-06", 0 },
    { "ThirdStartOfADay", "FREQ=DAILY;BYHOUR=9,17;BYSETPOS=3", "2026-07-06", -1 },
};

class RuleReachCases : public testing::TestWithParam<ReachCase>
{
};
} // namespace

TEST_P(RuleReachCases, CountsTheDaysLookedThroughInVain)
{
    const ReachCase &c = GetParam();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(c.rule);
    const QDate start = QDate::fromString(QString::fromLatin1(c.start), "yyyy-MM-dd");
    EXPECT_EQ(RuleReach::longestFruitlessDays(rule, start), c.fruitlessDays);
    EXPECT_EQ(RuleReach::problem(rule, start).isEmpty(), c.fruitlessDays >= 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleReachCases, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ReachCase> &row) { return std::string(row.param.name); });
