/*
 * Checks how German and English day words turn into dates relative to a given day. That day is
 * passed in as an argument, so the results do not depend on the clock. One table covers words that
 * resolve, and the single tests cover rejected words, the reach of weekday names and the agreement
 * between DateWords::table() and the resolver.
 */
#include "core/markdown/DateWords.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// A Monday.
const QDate kToday(2026, 7, 13);

struct WordRow
{
    const char *name;
    const char *word;
    // Counted from kToday; negative for days in the past.
    int daysAway;
};

class DateWordResolve : public ::testing::TestWithParam<WordRow>
{
};

TEST_P(DateWordResolve, NamesItsDayCountedFromToday)
{
    const WordRow row = GetParam();
    const auto day = DateWords::resolveDateWord(QString::fromUtf8(row.word), kToday);
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(day.has_value()) << row.word;
    EXPECT_EQ(*day, kToday.addDays(row.daysAway)) << row.word;
}

// Weekday names count forward from Monday 13 July, with that day included: "montag" is 0 and not
// 7, "freitag" is 4 and gives 17 July. Case makes no difference, and "übermorgen" may also be
// spelled with "ue".
INSTANTIATE_TEST_SUITE_P(Words, DateWordResolve,
    ::testing::Values(WordRow { "heute", "heute", 0 }, WordRow { "today", "today", 0 },
        WordRow { "heuteInCapitals", "HEUTE", 0 }, WordRow { "morgen", "morgen", 1 },
        WordRow { "tomorrow", "Tomorrow", 1 }, WordRow { "uebermorgen", "übermorgen", 2 },
        WordRow { "uebermorgenSpelledOut", "uebermorgen", 2 }, WordRow { "gestern", "gestern", -1 },
        WordRow { "yesterday", "yesterday", -1 }, WordRow { "montagIsToday", "montag", 0 },
        WordRow { "mondayIsToday", "Monday", 0 }, WordRow { "dienstag", "dienstag", 1 },
        WordRow { "tuesday", "tuesday", 1 }, WordRow { "mittwoch", "mittwoch", 2 },
        WordRow { "wednesday", "wednesday", 2 }, WordRow { "donnerstag", "donnerstag", 3 },
        WordRow { "thursday", "thursday", 3 }, WordRow { "freitag", "freitag", 4 },
        WordRow { "friday", "friday", 4 }, WordRow { "samstag", "samstag", 5 },
        WordRow { "sonnabend", "Sonnabend", 5 }, WordRow { "saturday", "SATURDAY", 5 },
        WordRow { "sonntag", "sonntag", 6 }, WordRow { "sunday", "sunday", 6 }),
    [](const ::testing::TestParamInfo<WordRow> &row) { return std::string(row.param.name); });

// The whole word has to match: an abbreviation, an added letter and the empty string all give no
// day.
TEST(DateWords, OtherWordsNameNoDay)
{
    for (const char *word : { "foo", "", "heutee", "mon", "montags" })
        EXPECT_FALSE(DateWords::resolveDateWord(QString::fromUtf8(word), kToday).has_value()) << word;
}

TEST(DateWords, WeekdaysLookAtMostSixDaysAhead)
{
    // From a Sunday, "sonntag" is that Sunday and "samstag" the Saturday six days later.
    const QDate sunday(2026, 7, 19);
    EXPECT_EQ(DateWords::resolveDateWord(u"sonntag", sunday), sunday);
    EXPECT_EQ(DateWords::resolveDateWord(u"samstag", sunday), sunday.addDays(6));
    EXPECT_EQ(DateWords::resolveDateWord(u"montag", sunday), sunday.addDays(1));
}

// Guards against a table entry that the resolver does not accept. It checks that a day is found,
// not which one.
TEST(DateWords, EveryListedWordResolves)
{
    for (const auto &entry : DateWords::table())
        EXPECT_TRUE(DateWords::resolveDateWord(entry.word, kToday).has_value()) << entry.word.toStdString();
}

} // namespace
