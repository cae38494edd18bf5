// Inline constructs, task lines and chips as rows of (text, caret line) -> one attribute.
#include "StylerTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One text styled once and read back as a string with one character per position, so a failure
// shows where an attribute starts or ends wrongly.
struct InlineRow
{
    const char *name;
    const char *text; // a leading "-\n" keeps the first-line title out of the way (it is a table delimiter)
    int caretLine;
    // A row reads a single attribute, so a construct that sets several, such as a chip, comes back
    // in several rows with the same text.
    TextAttribute key;
    // As long as the text in UTF-16 units, line breaks included. A dot means that the attribute is
    // not set there. Most masks show a bare line break as "$", but those for font and foreground
    // colour treat it like any other character.
    const char *expected;
};

// GoogleTest finds this by its name and argument types and prints the row's name in messages;
// without it, it would dump the bytes of the struct.
void PrintTo(const InlineRow &row, std::ostream *os)
{
    *os << row.name;
}

class InlineStyling : public ::testing::TestWithParam<InlineRow>
{
};

TEST_P(InlineStyling, MarksEveryCharacterAsExpected)
{
    const InlineRow &row = GetParam();
    // The whole text is styled, not just the line in question, so a row also catches attributes
    // that spill over into neighbouring lines.
    const StyledText t = styled(QString::fromUtf8(row.text), row.caretLine);
    EXPECT_EQ(mask(t, row.key), QString::fromUtf8(row.expected)) << row.name;
}

using A = TextAttribute;

// To read a row, lay the mask under the text. For "**b** x" off the caret line, "##.##.." hides
// two asterisks, shows the b, hides two more and shows the rest. A chip keeps the length of its
// text: date, times and priority take 29 characters, the label "▲ Today, 9:00–10:30" fills the
// first 19, and the last 10 are hidden. "Today" stands for 2026-12-14, so these rows hold only
// while the styler is given that day as the current one. A changed text needs its mask recounted.
const InlineRow inlineRows[] = {
    // Task lines.
    { "doneTaskStruckThrough", "- [x] done\n", 0, A::strikethrough, "1111111111$" },
    { "doneTaskColours", "- [x] done\n", 0, A::foregroundColor, "sssms22222t" },
    { "doneStatusOnCaretLine", "- [x] done\n", 0, A::quorvelCheckbox, "...1......$" },
    { "taskPrefixHiddenOnCaretLine", "- [x] done\n", 0, A::quorvelHidden, "###.#.....$" },
    { "capitalXIsDone", "* [X] a\n", 0, A::quorvelCheckbox, "...1...$" },
    { "statusNumbers", "- [ ] a\n- [-] b\n- [/] c\n- [>] d\n", 0, A::quorvelCheckbox,
        "...0...$...2...$...3...$...4...$" },
    { "otherBoxCharacterIsNoTask", "- [?] a\n", caretAtEnd, A::quorvelHidden, ".......$" },
    { "blankLinesAboveTaskStayShown", "-\n\n- [ ] a\n", caretAtEnd, A::quorvelHidden, ".$$###.#..$" },

    // Emphasis and code.
    { "boldMarksShownOnCaretLine", "-\n**b** x\nline\n", 1, A::quorvelHidden, ".$.......$....$" },
    { "boldMarksHiddenOffCaretLine", "-\n**b** x\nline\n", 2, A::quorvelHidden, ".$##.##..$....$" },
    { "boldSpanIsBold", "-\n**b** x\n", 2, A::font, "..BBBBB..." },
    { "fourAsterisksAreNoBold", "-\na **** b\n", caretAtEnd, A::quorvelHidden, ".$........$" },
    { "italicMarksHidden", "-\na *i* _j_\n", caretAtEnd, A::quorvelHidden, ".$..#.#.#.#$" },
    { "italicSpanIsItalic", "-\na *i*\n", caretAtEnd, A::font, "....III." },
    { "inlineCodeBackticksHidden", "-\na `c` b\n", caretAtEnd, A::quorvelHidden, ".$..#.#..$" },
    { "inlineCodeIsMonospaced", "-\na `c` b\n", caretAtEnd, A::font, "....mmm..." },
    { "strikeAndHighlightMarksHidden", "-\n~~s~~ ==h==\n", caretAtEnd, A::quorvelHidden, ".$##.##.##.##$" },
    { "strikeIsStruck", "-\n~~s~~ ==h==\n", caretAtEnd, A::strikethrough, ".$11111......$" },
    { "boldInHeadingIsHeadingSized", "# T **b**\n", caretAtEnd, A::font, "HHHHHHHHH." },

    // Links.
    { "markdownLinkShowsOnlyItsText", "-\n[t](<a b.md>) z\n", caretAtEnd, A::quorvelHidden,
        ".$#.###########..$" },
    { "markdownLinkMarkedWhole", "-\n[t](<a b.md>) z\n", caretAtEnd, A::quorvelLink, ".$#############..$" },
    { "bareAddressEndsBeforeParenthesis", "-\n(https://x.io/a) k\n", caretAtEnd, A::quorvelLink,
        ".$.##############...$" },
    { "bareAddressHidesNothing", "-\n(https://x.io/a) k\n", caretAtEnd, A::quorvelHidden,
        ".$..................$" },
    { "wikilinkWithAliasHidesOnlyBrackets", "-\n[[Note|Alias]] x\n", caretAtEnd, A::quorvelHidden,
        ".$##..........##..$" },
    { "wikilinkIsBlue", "-\n[[N]]\n", caretAtEnd, A::foregroundColor, "3tbbbbbt" },

    // Colour spans.
    { "colorSpanTagsHidden", "-\n<SPAN style=\"color:#FF3B30\">red</SPAN>\n", caretAtEnd, A::quorvelHidden,
        ".$############################...#######$" },
    { "colorSpanWithFiveDigitsIsPlain", "-\n<span style=\"color:#FF3B3\">red</span>\n", caretAtEnd,
        A::quorvelHidden, ".$.....................................$" },

    // Date tags, priorities and chips.
    { "chipDrawsItsLabelInItsOwnCharacters", "-\n- [ ] Call >2026-12-14 09:00-10:30 !hoch\n", 1,
        A::quorvelGlyphChar, ".$...........▲ Today, 9:00–10:30..........$" },
    { "chipHidesWhatTheLabelDoesNotNeed", "-\n- [ ] Call >2026-12-14 09:00-10:30 !hoch\n", 1,
        A::quorvelHidden, ".$###.#......#..................##########$" },
    { "chipCoversDateTimesAndPriority", "-\n- [ ] Call >2026-12-14 09:00-10:30 !hoch\n", 1,
        A::quorvelTaskMeta, ".$...........#############################$" },
    { "chipIsCoral", "-\n- [ ] Call >2026-12-14 09:00-10:30 !hoch\n", 1, A::quorvelChip,
        ".$...........ccccccccccccccccccccccccccccc$" },
    { "strongChipSymbolIsBold", "-\n- [ ] Call >2026-12-14 09:00-10:30 !hoch\n", 1, A::font,
        ".............B............................." },
    { "chipKeepsRawTextWithoutLiveRendering", "-\n- [ ] a >2026-12-14\n", noCaret, A::quorvelGlyphChar,
        ".$...................$" },
    { "priorityTwoAwayIsNotMerged", "-\n- [ ] a >2026-12-14  !!\n", 1, A::quorvelTaskMeta,
        ".$........###########....$" },
    { "unmergedPriorityKeepsItsColour", "-\n- [ ] a >2026-12-14  !!\n", 1, A::foregroundColor,
        "3tssssstttcccccccccccttoot" },
    { "unmergedPriorityIsBold", "-\n- [ ] a >2026-12-14  !!\n", 1, A::font, ".......................BB." },
    { "shortChipGetsAShortLabel", "-\n- [ ] a >2026-12-14\n", 1, A::quorvelGlyphChar,
        ".$........Today......$" },
    { "lowPriorityIsTertiary", "-\nx !niedrig\n", caretAtEnd, A::foregroundColor, "3ttt33333333t" },
    { "unknownPriorityWordIsPlain", "-\nx !foo\n", caretAtEnd, A::foregroundColor, "3tttttttt" },

    // Embeds and appointment lines.
    { "embedShowsOnlyItsTitle", "-\n![Plan](draw/a.png) x\n", caretAtEnd, A::quorvelHidden,
        ".$#......############..$" },
    { "embedBracketsInvisible", "-\n![Plan](draw/a.png) x\n", caretAtEnd, A::foregroundColor,
        "3tt_pppp_ttttttttttttttt" },
    { "embedMarksTitleWithBrackets", "-\n![Plan](draw/a.png) x\n", caretAtEnd, A::quorvelDrawing,
        ".$.######..............$" },
    { "embedWithEmptyTitleStaysRaw", "-\n![](a.png)\n", caretAtEnd, A::quorvelHidden, ".$..........$" },
    { "appointmentChipCoversValueOnly", "-\n**Termin:** Mo 10:00 <!-- evtnote:K -->\n", caretAtEnd,
        A::quorvelChip, ".$............cccccccc...................$" },
    { "appointmentLineHidesLabelMarksAndMarker", "-\n**Termin:** Mo 10:00 <!-- evtnote:K -->\n", caretAtEnd,
        A::quorvelHidden, ".$##.......##..........##################$" },
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, InlineStyling, ::testing::ValuesIn(inlineRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(InlineStylingValues, LinksCarryTheirTargets)
{
    const StyledText t
        = styled(QStringLiteral("-\n[t](<a b.md>) [[Note|Alias]] https://x.io/a\n"), caretAtEnd);
    // Position 3 is the "t" of the link text, 18 the "N" of "Note" and 33 lies within the bare
    // address. The targets come without their wrapping: no angle brackets around the path and no
    // alias after the note's name.
    EXPECT_EQ(t.link.at(3), QStringLiteral("a b.md"));
    EXPECT_EQ(t.wikilink.at(18), QStringLiteral("Note"));
    EXPECT_EQ(t.link.at(33), QStringLiteral("https://x.io/a"));
}

TEST(InlineStylingValues, ColorSpanColoursItsText)
{
    const StyledText t = styled(QStringLiteral("-\n<SPAN style=\"color:#FF3B30\">red</SPAN>\n"), caretAtEnd);
    // The opening tag takes 28 characters after the first two, so position 30 is the "r" of "red".
    // The tag is written in capitals and still counts.
    EXPECT_EQ(t.foreground.at(30), QColor(0xFF, 0x3B, 0x30));
}

TEST(InlineStylingValues, EmbedCarriesItsPathAsWritten)
{
    const StyledText t = styled(QStringLiteral("-\n![Plan](../draw/a.png)\n"), caretAtEnd);
    // Position 4 is the "P" of the title. The path keeps its "../"; it is not resolved against any
    // folder at this stage.
    EXPECT_EQ(t.drawing.at(4), QStringLiteral("../draw/a.png"));
}

} // namespace

namespace {

TEST(InlineStylingValues, TextWithABrokenSurrogateIsStyledAllTheSame)
{
    QString text = QStringLiteral("-\n**b** x\n");
    // Position 8 is just before the "x". The lone surrogate counts as one unit, so the mask is one
    // dot longer than for the intact text, and the bold marks ahead of it are hidden as usual.
    text.insert(8, QChar(0xD800)); // a lone high surrogate, as a bad paste can leave behind
    const StyledText t = styled(text, caretAtEnd);
    EXPECT_EQ(mask(t, TextAttribute::quorvelHidden), QStringLiteral(".$##.##...$"));
}

} // namespace
