/*
 * Pins down the fixed tables behind TaskStatus and TaskPriority: raw values, marks, words, emoji
 * and the order in which they are listed. Most tests walk a table of rows and check conversions in
 * both directions, so what is written can be read back. ScanText covers finding a priority inside
 * a longer text together with the range it takes up, and ResolveShorthand covers a single token on
 * its own. The raw values and marks are compared literally, so renaming or reordering a case fails
 * here.
 */
#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mirvo;

namespace {

TEST(TaskStatus, RawValuesMarksAndOrder)
{
    struct Row
    {
        TaskStatus status;
        const char *raw;
        const char *mark;
        bool open;
    };
    // The order counts: row i is compared with allCases()[i].
    const Row rows[] = {
        { TaskStatus::open, "open", " ", true },
        { TaskStatus::inProgress, "inProgress", "/", true },
        { TaskStatus::onHold, "onHold", ">", true },
        { TaskStatus::done, "done", "x", false },
        { TaskStatus::cancelled, "cancelled", "-", false },
    };
    // ASSERT, because the loop indexes allCases() by the number of rows.
    ASSERT_EQ(TaskStatus::allCases().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        EXPECT_EQ(TaskStatus::allCases()[i], r.status);
        EXPECT_EQ(r.status.rawValue(), QString::fromLatin1(r.raw));
        EXPECT_EQ(TaskStatus::fromRaw(QString::fromLatin1(r.raw)), std::optional<TaskStatus>(r.status));
        EXPECT_EQ(r.status.mark(), QString::fromLatin1(r.mark));
        // Writing a mark and reading it again must give the same status, which needs a different
        // mark for each status.
        EXPECT_EQ(TaskStatus::from(r.status.mark()), r.status) << r.raw;
        EXPECT_EQ(r.status.isOpen(), r.open) << r.raw;
    }
    // Raw values match exactly: "Open" fails on its case, "done " on the blank at its end, and
    // there is no German form.
    for (const char *notRaw : { "Open", "in_progress", "", "done ", "erledigt" })
        EXPECT_FALSE(TaskStatus::fromRaw(QString::fromLatin1(notRaw)).has_value()) << notRaw;
}

TEST(TaskStatus, MarksRead)
{
    // Reading a mark can't fail, unlike fromRaw(): an unknown mark, none at all or more than one
    // character gives open. TaskParser still rejects a line with "[?]", so this fallback doesn't
    // make such a line a task.
    const std::pair<const char *, TaskStatus> rows[] = {
        { "x", TaskStatus::done },
        { "X", TaskStatus::done },
        { "-", TaskStatus::cancelled },
        { "/", TaskStatus::inProgress },
        { ">", TaskStatus::onHold },
        { " ", TaskStatus::open },
        { "?", TaskStatus::open },
        { "", TaskStatus::open },
        { "xx", TaskStatus::open },
    };
    for (const auto &[mark, status] : rows)
        EXPECT_EQ(TaskStatus::from(QString::fromLatin1(mark)), status) << '"' << mark << '"';
}

TEST(TaskPriority, RawValuesWordsEmojiAndOrder)
{
    struct Row
    {
        TaskPriority priority;
        int raw;
        QString word;
        QString emoji;
    };
    // Ordered from weakest to strongest, so that the index, the raw value and the comparison below
    // all rise together.
    const Row rows[] = {
        { TaskPriority::none, 0, {}, {} },
        { TaskPriority::lowest, 1, QStringLiteral("!niedrigste"), QStringLiteral("⏬") },
        { TaskPriority::low, 2, QStringLiteral("!niedrig"), QStringLiteral("🔽") },
        { TaskPriority::medium, 3, QStringLiteral("!mittel"), QStringLiteral("🔼") },
        { TaskPriority::high, 4, QStringLiteral("!hoch"), QStringLiteral("⏫") },
        { TaskPriority::highest, 5, QStringLiteral("!höchste"), QStringLiteral("🔺") },
    };
    ASSERT_EQ(TaskPriority::allCases().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        EXPECT_EQ(TaskPriority::allCases()[i], r.priority);
        EXPECT_EQ(r.priority.rawValue(), r.raw);
        EXPECT_EQ(TaskPriority::fromRaw(r.raw), std::optional<TaskPriority>(r.priority));
        EXPECT_EQ(r.priority.word(), r.word);
        EXPECT_EQ(r.priority.emoji(), r.emoji);
        // The first row is left out because i - 1 would wrap round to the largest size_t, and
        // because none has neither word nor emoji to read back.
        if (i > 0) {
            EXPECT_LT(rows[i - 1].priority, r.priority);
            // The written word reads back as the same priority.
            EXPECT_EQ(TaskPriority::resolveShorthand(r.word), std::optional<TaskPriority>(r.priority));
            // Text on both sides shows that the emoji is found inside a title and not just as the
            // whole string.
            EXPECT_EQ(TaskPriority::from(QStringLiteral("a ") + r.emoji + QStringLiteral(" b")), r.priority);
        }
    }
    // -1 and 6 lie just outside the raw values 0 to 5.
    EXPECT_FALSE(TaskPriority::fromRaw(-1));
    EXPECT_FALSE(TaskPriority::fromRaw(6));
    // from() looks at emoji only, so the word "!hoch" doesn't count here; scanText() is the one
    // that reads words.
    EXPECT_EQ(TaskPriority::from(QStringLiteral("no emoji !hoch")), TaskPriority::none);
}

TEST(TaskPriority, TextAliasesInTheirOrder)
{
    // Compared index by index, so a new alias has to be added here at the same place as in
    // textAliases().
    const std::pair<const char *, TaskPriority> expected[] = {
        { "höchste", TaskPriority::highest },
        { "hoechste", TaskPriority::highest },
        { "highest", TaskPriority::highest },
        { "hoch", TaskPriority::high },
        { "high", TaskPriority::high },
        { "mittel", TaskPriority::medium },
        { "medium", TaskPriority::medium },
        { "med", TaskPriority::medium },
        { "normal", TaskPriority::medium },
        { "niedrig", TaskPriority::low },
        { "low", TaskPriority::low },
        { "niedrigste", TaskPriority::lowest },
        { "lowest", TaskPriority::lowest },
    };
    const auto &aliases = TaskPriority::textAliases();
    ASSERT_EQ(aliases.size(), std::size(expected));
    for (size_t i = 0; i < aliases.size(); ++i) {
        // fromUtf8() rather than the fromLatin1() used above, as "höchste" is not plain ASCII.
        EXPECT_EQ(aliases[i].first, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(aliases[i].second, expected[i].second) << expected[i].first;
    }
}

// One text for scanText(). Rows without a priority leave location and length at 0, and the test
// doesn't look at them.
struct ScanCase
{
    const char *name;
    QString text;
    std::optional<TaskPriority> priority;
    // Counted in UTF-16 units, as QString does. In "🚀 !!" the rocket takes units 0 and 1, so the
    // match starts at 2.
    qsizetype location = 0;
    // The match includes the blank before the token but not the one after it. In "Plan !hoch" it
    // starts at 4 and is 6 long: one blank and five characters.
    qsizetype length = 0;
};

class ScanText : public testing::TestWithParam<ScanCase>
{
};

TEST_P(ScanText, ReportsThePriorityAndTheWholeMatch)
{
    const ScanCase &c = GetParam();
    // The first word decides alone: "!foo !hoch" finds nothing, as "foo" is unknown and the second
    // word isn't tried. Bangs still are, so "!foo !!" gives high at 4 with length 3.
    const auto found = TaskPriority::scanText(c.text);
    if (!c.priority) {
        EXPECT_FALSE(found.has_value());
        // The checks below need both optionals to hold a value.
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->priority, *c.priority);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    EXPECT_EQ(found->range, (TextRange { c.location, c.length }))
        << found->range.location << "+" << found->range.length;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tokens, ScanText, testing::Values(
    ScanCase{"WordAtStart", QStringLiteral("!hoch x"), TaskPriority::high, 0, 5},
    ScanCase{"WordWithBlankBefore", QStringLiteral("Plan !hoch"), TaskPriority::high, 4, 6},
    ScanCase{"TabBefore", QStringLiteral("Plan\t!low"), TaskPriority::low, 4, 5},
    ScanCase{"UmlautCounted", QStringLiteral("ä !Höchste"), TaskPriority::highest, 1, 9},
    ScanCase{"AfterSurrogatePair", QStringLiteral("🚀 !!"), TaskPriority::high, 2, 3},
    ScanCase{"Bang", QStringLiteral("a ! b"), TaskPriority::medium, 1, 2},
    ScanCase{"ThreeBangs", QStringLiteral("!!!"), TaskPriority::highest, 0, 3},
    ScanCase{"UnknownWordFallsToBangs", QStringLiteral("!foo !!"), TaskPriority::high, 4, 3},
    ScanCase{"OnlyFirstWordConsidered", QStringLiteral("!foo !hoch"), std::nullopt},
    ScanCase{"FourBangs", QStringLiteral("x !!!!"), std::nullopt},
    ScanCase{"GluedToAWord", QStringLiteral("Plan!hoch"), std::nullopt},
    ScanCase{"DigitsAreNoWord", QStringLiteral("x !1"), std::nullopt},
    ScanCase{"Nothing", QStringLiteral(""), std::nullopt}),
    [](const testing::TestParamInfo<ScanCase> &p) { return std::string(p.param.name); });
// clang-format on

TEST(TaskPriority, ResolveShorthand)
{
    // One to three bangs have their own meaning, and four still give highest, though scanText()
    // ignores four. Otherwise the text after the first character is looked up, whatever that
    // character is: "#niedrig" gives low, while "hoch" leaves "och" and "!!hoch" leaves "!hoch",
    // which are no aliases.
    const std::pair<QString, std::optional<TaskPriority>> rows[] = {
        { QStringLiteral("!"), TaskPriority::medium },
        { QStringLiteral("!!"), TaskPriority::high },
        { QStringLiteral("!!!"), TaskPriority::highest },
        { QStringLiteral("!!!!"), TaskPriority::highest },
        { QString(), TaskPriority::highest },
        { QStringLiteral("!normal"), TaskPriority::medium },
        { QStringLiteral("!HOCH"), TaskPriority::high },
        { QStringLiteral("!hoechste"), TaskPriority::highest },
        { QStringLiteral("#niedrig"), TaskPriority::low },
        { QStringLiteral("🔺lowest"), TaskPriority::lowest },
        { QStringLiteral("!xyz"), std::nullopt },
        { QStringLiteral("hoch"), std::nullopt },
        { QStringLiteral("!!hoch"), std::nullopt },
        { QStringLiteral("x"), std::nullopt },
    };
    for (const auto &[token, expected] : rows)
        EXPECT_EQ(TaskPriority::resolveShorthand(token), expected) << token.toStdString();
}

} // namespace
