// Link targets, date words and the labels of task chips.
#include "StylerTestSupport.h"

#include "core/i18n/Localization.h"
#include "ui/editor/StylerVocabulary.h"
#include "ui/editor/TaskChips.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

TEST(LinkTargets, MarkdownBareAndWikilinks)
{
    // Angle brackets let the destination hold a space, and they are not part of the returned
    // target.
    EXPECT_EQ(StylerVocabulary::linkTarget(QStringLiteral("[t](<a b.md>)")), QStringLiteral("a b.md"));
    // A destination of nothing but spaces yields no target at all, which is distinct from an empty
    // string.
    EXPECT_EQ(StylerVocabulary::linkTarget(QStringLiteral("[t](  )")), std::nullopt);
    EXPECT_EQ(StylerVocabulary::linkTarget(QStringLiteral("https://x.io")), QStringLiteral("https://x.io"));
    EXPECT_EQ(StylerVocabulary::wikilinkTarget(QStringLiteral("[[Note|Alias]]")), QStringLiteral("Note"));
    // The heading part after the hash is cut just like an alias after the bar, and the remaining
    // spaces around the name go too.
    EXPECT_EQ(StylerVocabulary::wikilinkTarget(QStringLiteral("[[ Note#Part ]]")), QStringLiteral("Note"));
    EXPECT_EQ(StylerVocabulary::wikilinkTarget(QStringLiteral("  plain ")), QStringLiteral("plain"));
}

struct DateRow
{
    const char *name;
    // Counted from the environment's today, so a negative value is a day in the past.
    int daysAhead;
    const char *language;
    const char *longWord;
    const char *shortWord;
};

void PrintTo(const DateRow &row, std::ostream *os)
{
    *os << row.name;
}

class DateWords : public ::testing::TestWithParam<DateRow>
{
protected:
    // The active language outlives a single test, so every row puts English back; otherwise a
    // German row would change the words later tests see.
    void TearDown() override { Localization::setActiveLanguage(QStringLiteral("en")); }
};

// Today is Monday, 2026-12-14.
TEST_P(DateWords, RelativeToToday)
{
    const DateRow &row = GetParam();
    Localization::setActiveLanguage(QString::fromUtf8(row.language));
    StyleEnvironment env = testEnvironment();
    // Language and locale are separate inputs, so a German row sets both.
    if (QByteArray(row.language) == "de")
        env.locale = QLocale(QLocale::German, QLocale::Germany);
    const QDate date = env.today.addDays(row.daysAhead);
    EXPECT_EQ(StylerVocabulary::dateWord(date, env), QString::fromUtf8(row.longWord));
    EXPECT_EQ(StylerVocabulary::shortDateWord(date, env), QString::fromUtf8(row.shortWord));
}

// Counting from that Monday, five days ahead is Saturday the 19th and still gets a weekday, while
// ten days ahead is the 24th and gets a date. Two days ago was a Saturday as well, yet it gets a
// date. The short forms "Sa" and "24.12." are the same in both languages.
const DateRow dateRows[] = {
    { "today", 0, "en", "Today", "Today" },
    { "tomorrowInGerman", 1, "de", "Morgen", "Morgen" },
    { "yesterday", -1, "en", "Yesterday", "Yesterday" },
    { "fiveDaysAheadIsWeekday", 5, "en", "Saturday", "Sa" },
    { "fiveDaysAheadInGerman", 5, "de", "Samstag", "Sa" },
    { "tenDaysAheadIsDate", 10, "en", "12/24/2026", "24.12." },
    { "tenDaysAheadInGerman", 10, "de", "24.12.2026", "24.12." },
    { "twoDaysAgoIsDate", -2, "en", "12/12/2026", "12.12." },
};

INSTANTIATE_TEST_SUITE_P(Rows, DateWords, ::testing::ValuesIn(dateRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ChipText, FullestVariantThatFits)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    const StyleEnvironment env = testEnvironment();
    const TaskMeta meta = TaskMeta::parse(QStringLiteral(">2026-12-14 9:00-10:30 !hoch"));
    using Chip = ChipText;
    // The limit counts characters. The full text has 19 and fits 40; at 15 the 13 characters with
    // the start time alone are taken. A limit of 12 or 6 is met exactly by the variant without the
    // day, and at 5 even the shortest one with 6 characters is too long, so there is no chip.
    EXPECT_EQ(TaskChips::taskChipText(meta, 40, env), (Chip { QStringLiteral("▲ Today, 9:00–10:30"), 1 }));
    EXPECT_EQ(TaskChips::taskChipText(meta, 15, env), (Chip { QStringLiteral("▲ Today, 9:00"), 1 }));
    EXPECT_EQ(TaskChips::taskChipText(meta, 12, env), (Chip { QStringLiteral("▲ 9:00–10:30"), 1 }));
    EXPECT_EQ(TaskChips::taskChipText(meta, 6, env), (Chip { QStringLiteral("▲ 9:00"), 1 }));
    EXPECT_EQ(TaskChips::taskChipText(meta, 5, env), std::nullopt);
}

TEST(ChipText, WeekdaysAndDatesInLongAndShortVariants)
{
    const StyleEnvironment env = testEnvironment();
    const auto variants = TaskChips::chipVariants(TaskMeta::parse(QStringLiteral(">2026-12-19 8:00")), env);
    EXPECT_EQ(variants.first().text, QStringLiteral("Saturday, 8:00"));
    // Position matters in the variant list: the long day word comes first, the short one with the
    // time sits at index 2.
    EXPECT_EQ(variants.at(2).text, QStringLiteral("Sa, 8:00"));
    const auto far = TaskChips::chipVariants(TaskMeta::parse(QStringLiteral(">2026-12-24")), env);
    EXPECT_EQ(far.first().text, QStringLiteral("12/24/2026"));
    EXPECT_EQ(far.at(4).text, QStringLiteral("24.12."));
}

TEST(ChipText, NothingToShowGivesSixEmptyVariants)
{
    // The list keeps its length even without content, so indexing into it stays valid. An empty
    // text would fit any limit, so taskChipText has to answer nullopt here instead of returning a
    // blank chip.
    const auto variants = TaskChips::chipVariants(TaskMeta {}, testEnvironment());
    EXPECT_EQ(variants.size(), 6);
    for (const auto &v : variants)
        EXPECT_TRUE(v.text.isEmpty());
    EXPECT_EQ(TaskChips::taskChipText(TaskMeta {}, 100, testEnvironment()), std::nullopt);
}

} // namespace
