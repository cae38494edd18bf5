/*
 * Checks the conversion between the picker's repeat choices and recurrence rules, in both
 * directions. A table feeds rules to from() and expects a choice, or nullopt for a rule the picker
 * cannot show. The later tests go the other way, from a choice to its raw value, label and rule,
 * and close the circle by passing that rule back to from().
 */
#include "core/calendar/BlockRepeat.h"

#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::BlockRepeat;
using mirvo::platform::RecurrenceRule;
using Frequency = RecurrenceRule::Frequency;

namespace {
struct FromRow
{
    const char *name;
    RecurrenceRule rule;
    std::optional<BlockRepeat> expected;
};

// Without a day list the field stays nullopt, which the rows use as a different case from a list
// that is present.
RecurrenceRule rule(Frequency f, std::optional<QList<int>> days = std::nullopt, int interval = 1)
{
    RecurrenceRule r;
    r.frequency = f;
    r.daysOfWeek = days;
    r.interval = interval;
    return r;
}

RecurrenceRule withMonthDays(RecurrenceRule r, QList<int> days)
{
    r.daysOfMonth = days;
    return r;
}

class BlockRepeatFrom : public testing::TestWithParam<FromRow>
{
};
} // namespace

TEST_P(BlockRepeatFrom, ReadsTheRulesThePickerCanShow)
{
    EXPECT_EQ(BlockRepeat::from(GetParam().rule), GetParam().expected);
}

// The weekday list is given as 5, 4, 3, 2, 1, so its order must not matter, while four of the five
// days match nothing. An empty month-day list is refused although an absent one gives Monthly, so
// from() has to ask whether the list is present, not whether it has entries.
INSTANTIATE_TEST_SUITE_P(Rules, BlockRepeatFrom,
    testing::Values(FromRow { "Daily", rule(Frequency::Daily), BlockRepeat::Daily },
        FromRow { "DailyOnDays", rule(Frequency::Daily, QList<int> { 1 }), std::nullopt },
        FromRow { "Weekly", rule(Frequency::Weekly), BlockRepeat::Weekly },
        FromRow {
            "MondayToFriday", rule(Frequency::Weekly, QList<int> { 5, 4, 3, 2, 1 }), BlockRepeat::Weekdays },
        FromRow { "MondayToThursday", rule(Frequency::Weekly, QList<int> { 1, 2, 3, 4 }), std::nullopt },
        FromRow { "EveryOtherWeek", rule(Frequency::Weekly, std::nullopt, 2), std::nullopt },
        FromRow { "Monthly", rule(Frequency::Monthly), BlockRepeat::Monthly },
        FromRow { "MonthlyOnDays", withMonthDays(rule(Frequency::Monthly), { 1 }), std::nullopt },
        FromRow { "MonthlyEmptyDayList", withMonthDays(rule(Frequency::Monthly), {}), std::nullopt },
        FromRow { "Yearly", rule(Frequency::Yearly), std::nullopt }),
    [](const testing::TestParamInfo<FromRow> &row) { return row.param.name; });

TEST(BlockRepeat, RawValuesLabelsAndRules)
{
    QStringList raw, labels;
    for (BlockRepeat r : BlockRepeat::allCases()) {
        raw << r.rawValue();
        labels << r.label();
        EXPECT_EQ(BlockRepeat::fromRawValue(r.rawValue()), r);
        // None yields no rule, so dereferencing the optional would be undefined for it.
        if (r != BlockRepeat::None) {
            EXPECT_EQ(BlockRepeat::from(*r.rule(std::nullopt)), r);
        }
    }
    EXPECT_EQ(raw, QStringList({ "none", "daily", "weekdays", "weekly", "monthly" }));
    EXPECT_EQ(labels, QStringList({ "nie", "täglich", "werktags", "wöchentlich", "monatlich" }));
    EXPECT_FALSE(BlockRepeat::fromRawValue("Daily").has_value());
    EXPECT_FALSE(BlockRepeat(BlockRepeat::None).rule(QDate(2026, 7, 31)).has_value());
}

TEST(BlockRepeat, UntilEndsAtTheLastSecondOfTheDayLocally)
{
    // Berlin is at UTC+2 in July, so 23:59:59 there is 21:59:59 UTC; the fixed zone keeps that
    // number true on every machine.
    mirvo::test::ScopedZone zone("Europe/Berlin");
    const auto r = BlockRepeat(BlockRepeat::Daily).rule(QDate(2026, 7, 31));
    ASSERT_TRUE(r && r->until);
    EXPECT_EQ(r->until->toUTC(), QDateTime(QDate(2026, 7, 31), QTime(21, 59, 59), QTimeZone::utc()));
    EXPECT_EQ(mirvo::CalendarService::formatDateTime(*r->until), "2026-07-31 23:59");
    EXPECT_FALSE(BlockRepeat(BlockRepeat::Weekly).rule(std::nullopt)->until.has_value());
}
