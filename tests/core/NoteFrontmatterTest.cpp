/*
 * Feeds note texts to NoteFrontmatter, which reads, writes and cuts off a block of key lines
 * between two --- lines at the very start of a note. Tables cover reading, writing and values
 * whose characters could be mistaken for part of the block, and written values are read back from
 * the output they produced. A further table covers the words that switch a note's tasks off. The
 * last two tests compare blockRange with a reference that finds the closing line by regular
 * expression, over fixed and random texts.
 */
#include "core/text/NoteFrontmatter.h"
#include "core/text/Regex.h"
#include "support/RandomTexts.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mirvo;

namespace {

// One text read two ways. The block counts only when the text begins with exactly three dashes and
// a line feed: a blank after the dashes, a carriage return or a line above them means there is no
// block. The closing line is more lenient and may end in blanks and tabs, but four dashes do not
// close.
struct ReadCase
{
    const char *name;
    QString text;
    QString key;
    // Nothing stands for three situations alike: no block, no such key, and a key with an empty
    // value. The first line with the key decides, so an empty emoji line hides a filled one below
    // it.
    std::optional<QString> value;
    // The text after the block, without the line feeds that directly follow it. A text without a
    // valid block comes back unchanged.
    QString stripped;
};

// Prints the note itself when a row fails, since the text tells more than the row's name.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.text.toStdString();
}

class FrontmatterRead : public testing::TestWithParam<ReadCase>
{
};

// The key is compared without regard to letter case and must match as a whole, so emojis is not
// emoji. Blanks and tabs around the value go, while quotes stay part of what value returns.
TEST_P(FrontmatterRead, ValueAndStripped)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(NoteFrontmatter::value(c.key, c.text), c.value);
    EXPECT_EQ(NoteFrontmatter::stripped(c.text), c.stripped);
}

const QString kEmoji = QStringLiteral("🚀");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, FrontmatterRead, testing::Values(
    ReadCase{"Simple", QStringLiteral("---\nemoji: 🚀\n---\n# Title"), "emoji", kEmoji, "# Title"},
    ReadCase{"AnyLetterCase", QStringLiteral("---\nEmoji: x\n---\nBody"), "EMOJI", QStringLiteral("x"), "Body"},
    ReadCase{"LongerKeyIsAnotherKey", QStringLiteral("---\nemojis: x\n---\nBody"), "emoji", std::nullopt, "Body"},
    ReadCase{"Indented", QStringLiteral("---\n  emoji: x\n---\nBody"), "emoji", QStringLiteral("x"), "Body"},
    ReadCase{"TabsAroundValue", QStringLiteral("---\n\temoji:\t x \t\n---\nBody"), "emoji", QStringLiteral("x"), "Body"},
    ReadCase{"QuotesKept", QStringLiteral("---\naufgaben: \"nein\"\n---\n"), "aufgaben", QStringLiteral("\"nein\""), ""},
    ReadCase{"ValueWithColon", QStringLiteral("---\ncover: https://x/y.jpg\n---\n"), "cover", QStringLiteral("https://x/y.jpg"), ""},
    ReadCase{"EmptyValueHidesLaterLines", QStringLiteral("---\nemoji:\nemoji: x\n---\nBody"), "emoji", std::nullopt, "Body"},
    ReadCase{"FirstLineWins", QStringLiteral("---\nemoji: a\nemoji: b\n---\n"), "emoji", QStringLiteral("a"), ""},
    ReadCase{"CrLfOpening", QStringLiteral("---\r\nemoji: x\r\n---\r\nBody"), "emoji", std::nullopt, QStringLiteral("---\r\nemoji: x\r\n---\r\nBody")},
    ReadCase{"BlankAfterOpening", QStringLiteral("--- \nemoji: x\n---\nBody"), "emoji", std::nullopt, QStringLiteral("--- \nemoji: x\n---\nBody")},
    ReadCase{"NotAtTheStart", QStringLiteral("\n---\nemoji: x\n---\nBody"), "emoji", std::nullopt, QStringLiteral("\n---\nemoji: x\n---\nBody")},
    ReadCase{"ClosingWithBlanks", QStringLiteral("---\nemoji: x\n---  \t\nBody"), "emoji", QStringLiteral("x"), "Body"},
    ReadCase{"ClosingNeedsItsOwnLine", QStringLiteral("---\nemoji: x ---\n---\nBody"), "emoji", QStringLiteral("x ---"), "Body"},
    ReadCase{"Unclosed", QStringLiteral("---\nemoji: x\n----\nBody"), "emoji", std::nullopt, QStringLiteral("---\nemoji: x\n----\nBody")},
    ReadCase{"EmptyBlock", QStringLiteral("---\n---\nBody"), "emoji", std::nullopt, "Body"},
    ReadCase{"ClosingAtTheEnd", QStringLiteral("---\nemoji: x\n---"), "emoji", QStringLiteral("x"), ""},
    ReadCase{"LineFeedsAfterTheBlockGo", QStringLiteral("---\nemoji: x\n---\n\n\nBody\n"), "emoji", QStringLiteral("x"), "Body\n"},
    ReadCase{"NoBlock", QStringLiteral("# Title\nemoji: x"), "emoji", std::nullopt, QStringLiteral("# Title\nemoji: x")}),
    [](const testing::TestParamInfo<ReadCase> &p) { return std::string(p.param.name); });
// clang-format on

struct WriteCase
{
    // The rows of this table show how a write reshapes the block. The written key becomes the
    // first line, spelled as passed, and every older line of that key goes, whatever its case or
    // indent. Empty lines inside the block are dropped while lines holding blanks stay, and the
    // closing line is written as three bare dashes.
    const char *name;
    QString text;
    // Nothing asks for the key to be removed. When no key is left, the whole block goes together
    // with the line feeds after it; without a block the text stays as it is.
    std::optional<QString> value;
    QString key;
    // A text without a block gets a new one followed by an empty line. If the text already starts
    // with a line feed, that one serves as the empty line, so Body and a line feed plus Body give
    // the same result.
    QString expected;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.text.toStdString();
}

class FrontmatterWrite : public testing::TestWithParam<WriteCase>
{
};

TEST_P(FrontmatterWrite, SetValue)
{
    const WriteCase &c = GetParam();
    const QString out = NoteFrontmatter::setValue(c.value, c.key, c.text);
    EXPECT_EQ(out, c.expected);
    // What was written reads back.
    if (c.value) {
        // Reading through value works here because the values in this table are plain enough to be
        // written without quotes. Quoted ones need unquotedValue, as in the next table.
        EXPECT_EQ(NoteFrontmatter::value(c.key, out), c.value);
    }
}

const std::optional<QString> kNein = QStringLiteral("nein");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, FrontmatterWrite, testing::Values(
    WriteCase{"NewBlock", QStringLiteral("Body"), kNein, "aufgaben", QStringLiteral("---\naufgaben: nein\n---\n\nBody")},
    WriteCase{"NewBlockBeforeLineFeed", QStringLiteral("\nBody"), kNein, "aufgaben", QStringLiteral("---\naufgaben: nein\n---\n\nBody")},
    WriteCase{"NewBlockOnEmptyText", QString(), kNein, "aufgaben", QStringLiteral("---\naufgaben: nein\n---\n\n")},
    WriteCase{"NewBlockBeforeCrLfBlock", QStringLiteral("---\r\nemoji: x\r\n---\r\n"), kNein, "aufgaben",
              QStringLiteral("---\naufgaben: nein\n---\n\n---\r\nemoji: x\r\n---\r\n")},
    WriteCase{"RemoveWithoutBlock", QStringLiteral("Body"), std::nullopt, "aufgaben", QStringLiteral("Body")},
    WriteCase{"FirstLineOfBlock", QStringLiteral("---\nemoji: 🚀\n---\nBody"), kNein, "aufgaben",
              QStringLiteral("---\naufgaben: nein\nemoji: 🚀\n---\nBody")},
    WriteCase{"ReplacesEveryLineOfTheKey", QStringLiteral("---\nAufgaben: ja\nemoji: x\n  AUFGABEN: off\n---\nBody"), kNein, "aufgaben",
              QStringLiteral("---\naufgaben: nein\nemoji: x\n---\nBody")},
    WriteCase{"KeyCaseAsPassed", QStringLiteral("---\nemoji: x\n---\n"), QStringLiteral("a.jpg"), "Cover",
              QStringLiteral("---\nCover: a.jpg\nemoji: x\n---\n")},
    WriteCase{"EmptyLinesGoBlankLinesStay", QStringLiteral("---\n\nemoji: x\n\n  \n---\nBody"), QStringLiteral("y"), "cover",
              QStringLiteral("---\ncover: y\nemoji: x\n  \n---\nBody")},
    WriteCase{"ClosingRewritten", QStringLiteral("---\nemoji: x\n---   \nBody"), QStringLiteral("y"), "emoji",
              QStringLiteral("---\nemoji: y\n---\nBody")},
    WriteCase{"RemoveOneOfTwo", QStringLiteral("---\nemoji: x\ncover: y\n---\nBody"), std::nullopt, "emoji",
              QStringLiteral("---\ncover: y\n---\nBody")},
    WriteCase{"RemoveTheOnlyKey", QStringLiteral("---\nemoji: x\n---\n\n\nBody"), std::nullopt, "emoji", QStringLiteral("Body")},
    WriteCase{"RemoveFromEmptyBlock", QStringLiteral("---\n---\nBody"), std::nullopt, "emoji", QStringLiteral("Body")},
    WriteCase{"RemoveMissingKeyDropsEmptyLines", QStringLiteral("---\nemoji: x\n\n---\nBody"), std::nullopt, "cover",
              QStringLiteral("---\nemoji: x\n---\nBody")},
    WriteCase{"IntoEmptyBlock", QStringLiteral("---\n---\nBody"), QStringLiteral("x"), "emoji", QStringLiteral("---\nemoji: x\n---\nBody")},
    WriteCase{"BlockAtTheEnd", QStringLiteral("---\nemoji: x\n---"), QStringLiteral("y"), "cover",
              QStringLiteral("---\ncover: y\nemoji: x\n---\n")}),
    [](const testing::TestParamInfo<WriteCase> &p) { return std::string(p.param.name); });
// clang-format on

struct HostileCase
{
    // The rows fall into three groups. Line breaks of any listed kind become one blank, with a
    // carriage return plus line feed counting as one break. Other control characters vanish,
    // except the tab. Text that could be read as syntax is put in double quotes, with inner quotes
    // and backslashes escaped; a colon needs this only before a blank or at the end, so 09:00
    // stays bare.
    const char *name;
    // The row with control characters passes its length of 12 explicitly, because the text holds a
    // zero character that would otherwise end it after the first letter.
    QString value;
    QString written; // the value's text on its line
    QString read; // what the reader gives back
};

void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

class FrontmatterHostileValue : public testing::TestWithParam<HostileCase>
{
};

// Whatever a value holds, it is one line of the block: the block keeps its other keys and its end,
// and the reader gives back the text as one line.
TEST_P(FrontmatterHostileValue, StaysOneValueOfTheBlock)
{
    const HostileCase &c = GetParam();
    // The other keys and the body are here to be damaged: a line break surviving in the value
    // could push tags out of the block or end the block early.
    const QString before = QStringLiteral("---\nemoji: x\ntags: [a]\n---\nBody\n");
    const QString out = NoteFrontmatter::setValue(c.value, QStringLiteral("cover_credit"), before);
    // Comparing the whole text proves that the new line comes first and that nothing below it
    // moved or changed.
    EXPECT_EQ(out,
        QStringLiteral("---\ncover_credit: ") + c.written
            + QStringLiteral("\nemoji: x\ntags: [a]\n---\nBody\n"));
    // This reader takes the quotes and escapes off again. For example Note: x is written in double
    // quotes and comes back as Note: x, without them.
    EXPECT_EQ(NoteFrontmatter::unquotedValue(QStringLiteral("cover_credit"), out), c.read);
    // tags stands below the written line, so it can be found only if the block still reaches past
    // the new value.
    EXPECT_EQ(NoteFrontmatter::value(QStringLiteral("tags"), out), QStringLiteral("[a]"));
    EXPECT_EQ(NoteFrontmatter::stripped(out), QStringLiteral("Body\n"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, FrontmatterHostileValue, testing::Values(
    HostileCase{"LineBreaksBecomeBlanks", QStringLiteral("Eve\n---\n- [ ] INJECTED >2026-12-17 10:00-11:00"),
                QStringLiteral("Eve --- - [ ] INJECTED >2026-12-17 10:00-11:00"), QStringLiteral("Eve --- - [ ] INJECTED >2026-12-17 10:00-11:00")},
    HostileCase{"EveryKindOfLineBreak", QStringLiteral("a\r\nb\rc\u2028d\u2029e\u0085f\u000Bg\u000Ch"),
                QStringLiteral("a b c d e f g h"), QStringLiteral("a b c d e f g h")},
    HostileCase{"ControlCharactersGo", QString::fromUtf16(u"a\u0000b\u001B[31mc\u007F\u009Bd", 12), QStringLiteral("ab[31mcd"), QStringLiteral("ab[31mcd")},
    HostileCase{"TabStays", QStringLiteral("a\tb"), QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    HostileCase{"ColonAndBlank", QStringLiteral("Note: x"), QStringLiteral("\"Note: x\""), QStringLiteral("Note: x")},
    HostileCase{"CommentAfterBlank", QStringLiteral("Eve #1"), QStringLiteral("\"Eve #1\""), QStringLiteral("Eve #1")},
    HostileCase{"ColonAtTheEnd", QStringLiteral("Eve:"), QStringLiteral("\"Eve:\""), QStringLiteral("Eve:")},
    HostileCase{"ListItem", QStringLiteral("- [ ] x"), QStringLiteral("\"- [ ] x\""), QStringLiteral("- [ ] x")},
    HostileCase{"DashAlone", QStringLiteral("-"), QStringLiteral("\"-\""), QStringLiteral("-")},
    HostileCase{"FlowSequence", QStringLiteral("[a, b]"), QStringLiteral("\"[a, b]\""), QStringLiteral("[a, b]")},
    HostileCase{"KeycapEmoji", QStringLiteral("#\uFE0F\u20E3"), QStringLiteral("\"#\uFE0F\u20E3\""), QStringLiteral("#\uFE0F\u20E3")},
    HostileCase{"Anchor", QStringLiteral("&a"), QStringLiteral("\"&a\""), QStringLiteral("&a")},
    HostileCase{"BlockScalar", QStringLiteral("| x"), QStringLiteral("\"| x\""), QStringLiteral("| x")},
    HostileCase{"AtSign", QStringLiteral("@eve"), QStringLiteral("\"@eve\""), QStringLiteral("@eve")},
    HostileCase{"QuotesAndBackslashes", QStringLiteral("\"Eve\" \\ 'O'"), QStringLiteral("\"\\\"Eve\\\" \\\\ 'O'\""),
                QStringLiteral("\"Eve\" \\ 'O'")},
    HostileCase{"SingleQuoted", QStringLiteral("'Eve'"), QStringLiteral("\"'Eve'\""), QStringLiteral("'Eve'")},
    HostileCase{"BlanksAtTheEnds", QStringLiteral(" Eve "), QStringLiteral("\" Eve \""), QStringLiteral(" Eve ")},
    HostileCase{"PlainStaysBare", QStringLiteral("https://unsplash.com/@eve?utm_source=mirvo#x"),
                QStringLiteral("https://unsplash.com/@eve?utm_source=mirvo#x"), QStringLiteral("https://unsplash.com/@eve?utm_source=mirvo#x")},
    HostileCase{"DashWordStaysBare", QStringLiteral("-Eve"), QStringLiteral("-Eve"), QStringLiteral("-Eve")},
    HostileCase{"TimeStaysBare", QStringLiteral("09:00"), QStringLiteral("09:00"), QStringLiteral("09:00")},
    HostileCase{"ColourStaysBare", QStringLiteral("color:mint"), QStringLiteral("color:mint"), QStringLiteral("color:mint")}),
    [](const testing::TestParamInfo<HostileCase> &p) { return std::string(p.param.name); });
// clang-format on

TEST(NoteFrontmatter, TaskOptOut)
{
    // The order of the words is part of this check, not just which words are in the list.
    EXPECT_EQ(NoteFrontmatter::taskOptOut(), QStringList({ "nein", "no", "false", "aus", "off", "0" }));
    // The whole value must be one of the words, in any letter case: nein nein does not count, and
    // neither does nein in quotes, because the quotes are kept as part of the value. The key must
    // stand in a real block; the same line in the body has no effect.
    const std::pair<const char *, bool> rows[] = {
        { "---\naufgaben: nein\n---\n", true },
        { "---\naufgaben: Nein\n---\n", true },
        { "---\naufgaben: OFF\n---\n", true },
        { "---\nAufgaben: 0\n---\n", true },
        { "---\naufgaben: false\n---\n", true },
        { "---\naufgaben: aus\n---\n", true },
        { "---\naufgaben: no\n---\n", true },
        { "---\naufgaben: \"nein\"\n---\n", false },
        { "---\naufgaben: ja\n---\n", false },
        { "---\naufgaben:\n---\n", false },
        { "---\nemoji: x\n---\n", false },
        { "aufgaben: nein\n", false },
        { "---\naufgaben: nein nein\n---\n", false },
    };
    for (const auto &[text, off] : rows)
        EXPECT_EQ(NoteFrontmatter::tasksSwitchedOff(QString::fromUtf8(text)), off) << text;
}

} // namespace

namespace {

// The block as the closing line's expression finds it, the reading the index relied on before the
// line was sought by hand.
std::optional<NoteFrontmatter::Block> blockByExpression(const QString &text)
{
    // Anything other than three dashes and a line feed at position 0 means there is no block, even
    // if a closing line would follow.
    if (!text.startsWith(QStringLiteral("---\n")))
        return std::nullopt;
    // Built once and kept, as thousands of random texts pass through here. The multiline option
    // lets the anchors match at every line and not only at the ends of the text.
    static const QRegularExpression close
        = icuRegex(QStringLiteral("^---[ \\t]*$"), QRegularExpression::MultilineOption);
    // The search starts behind the opening line, or the opening dashes would match as their own
    // closing line. The full text is still passed, so the anchor sees the line feed at 3 and
    // accepts a closing line directly at 4, which is an empty block.
    const QRegularExpressionMatch m = close.match(text, 4);
    if (!m.hasMatch())
        return std::nullopt;
    NoteFrontmatter::Block b;
    b.bodyStart = 4;
    // The body ends where the closing line starts and so includes its own last line break. In ---,
    // a: 1, ---, body, joined by line feeds, the body runs from 4 to 9 and the text after the
    // block starts at 13.
    b.bodyEnd = m.capturedStart(0);
    qsizetype after = m.capturedEnd(0);
    // The match stops before the line break, so a line feed is stepped over here. Only that one
    // character is skipped: if a carriage return follows the dashes, afterClose stays on it.
    if (after < text.size() && text[after] == u'\n')
        ++after;
    b.afterClose = after;
    return b;
}

void expectSameBlock(const QString &text)
{
    const auto byHand = NoteFrontmatter::blockRange(text);
    const auto expected = blockByExpression(text);
    // A failed ASSERT leaves only this function, so the loops that call it go on with the next
    // text. It also guards the accesses below: past this point both blocks exist or neither does.
    ASSERT_EQ(byHand.has_value(), expected.has_value()) << text.toStdString();
    if (!expected)
        return;
    EXPECT_EQ(byHand->bodyEnd, expected->bodyEnd) << text.toStdString();
    EXPECT_EQ(byHand->afterClose, expected->afterClose) << text.toStdString();
}

} // namespace

// Besides ordinary blocks the list holds near misses that must be passed over: dashes with a
// letter behind them, indented dashes, four dashes, and dashes followed by a no-break space, which
// is not among the blanks allowed at the end. Several texts use other line breaks than the line
// feed, since both ways must agree on where a line begins and ends.
TEST(NoteFrontmatter, ClosingLineIsWhereTheExpressionFindsIt)
{
    const QStringList texts = {
        QStringLiteral("---\na: 1\n---\nbody"),
        QStringLiteral("---\na: 1\n---"),
        QStringLiteral("---\n---\n"),
        QStringLiteral("---\na: 1\n--- \t \nbody"),
        QStringLiteral("---\na: 1\n---x\n---\n"),
        QStringLiteral("---\na: 1\n ---\nb: 2\n----\n---\n"),
        QStringLiteral("---\na: 1\r\n---\r\nbody"),
        QStringLiteral("---\na: 1\r---\rbody"),
        QStringLiteral("---\na: 1\n---\u2028body"),
        QStringLiteral("---\na: 1\u2029---\nbody"),
        QStringLiteral("---\na: 1\u0085---\u000bbody"),
        QStringLiteral("---\na: 1\f--- \u00a0\n---\n"),
        QStringLiteral("---\na: --- \n"),
        QStringLiteral("---\na: 1\nno close"),
        QStringLiteral("---\n"),
        QStringLiteral("--- \na: 1\n---\n"),
        QStringLiteral("text\n---\n---\n"),
    };
    for (const QString &text : texts)
        expectSameBlock(text);
}

TEST(NoteFrontmatter, ClosingLineIsWhereTheExpressionFindsItInRandomText)
{
    // Whole runs of three dashes make closing lines likely, while the single dash turns some of
    // them into runs of four or more. The various breaks and blanks decide whether such a run
    // stands alone on its line.
    const QStringList pieces = { QStringLiteral("-"), QStringLiteral("---"), QStringLiteral("\n"),
        QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral(" "), QStringLiteral("\t"),
        QStringLiteral("a"), QStringLiteral("\u2028"), QStringLiteral("\u0085"), QStringLiteral("\u00a0"),
        QStringLiteral("\v") };
    test::forRandomTexts(pieces, 2718, 5000, 12, QStringLiteral("---\n"), expectSameBlock);
}
