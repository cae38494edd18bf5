// The styling pass's block constructs and the caret-line rule, as rows of
// (text, caret line, unfolded sections) -> one attribute over every character.
#include "StylerTestSupport.h"

#include "platform/paths/Paths.h"
#include "support/TestEnv.h"
#include "ui/editor/BoxLayoutLog.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One table row: the first four values after the name are the input to a styling pass, and
// `expected` is a picture of a single attribute in the result. To check two attributes of the same
// text, add two rows.
struct BlockRow
{
    // Doubles as the gtest parameter name, so it must be unique and made of ASCII letters and
    // digits.
    const char *name;
    const char *text;
    // Zero-based line whose markup stays raw. noCaret switches live rendering off, so markup stays
    // shown, while caretAtEnd puts the caret behind the final break, where no line of text is
    // spared.
    int caretLine;
    // nullopt folds nothing, an empty set folds the transcript bodies, and { 0 } leaves the
    // transcript at the start of the text open. Folding hides a body even with noCaret.
    std::optional<QSet<int>> expanded;
    TextAttribute key;
    // One character per character of `text`, line breaks included. In the on/off masks '#' has the
    // attribute, '.' lacks it and '$' is a line break that lacks it; a break that has it shows as
    // '#'.
    const char *expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in BlockRow's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const BlockRow &row, std::ostream *os)
{
    *os << row.name;
}

class BlockStyling : public ::testing::TestWithParam<BlockRow>
{
};

// Styles the row's text, draws the chosen attribute as a mask and compares the whole string, so
// styling that spills one character too far fails just like styling that is missing.
TEST_P(BlockStyling, MarksEveryCharacterAsExpected)
{
    const BlockRow &row = GetParam();
    const StyledText t = styled(QString::fromUtf8(row.text), row.caretLine, row.expanded);
    EXPECT_EQ(mask(t, row.key), QString::fromUtf8(row.expected)) << row.name;
}

using A = TextAttribute;
const std::nullopt_t none = std::nullopt;

const BlockRow blockRows[] = {
    // Headings and the caret-line rule.
    { "headingOnCaretLineShowsItsMarks", "intro\n## Head\nx\n", 1, none, A::quorvelHidden,
        ".....$.......$.$" },
    { "headingOffCaretLineHidesMarksAndBlank", "intro\n## Head\nx\n", 2, none, A::quorvelHidden,
        ".....$###....$.$" },
    { "headingMarksAreSecondary", "intro\n## Head\nx\n", 2, none, A::foregroundColor, "LLLLLt22tttttttt" },
    { "headingFontCoversTheWholeLine", "intro\n## Head\nx\n", 2, none, A::font, "HHHHH.HHHHHHH..." },
    { "firstHeadingPrefixHiddenEvenOnCaretLine", "\n# Head\nx\n", 1, none, A::quorvelHidden, "$##....$.$" },
    { "caretAfterFinalBreakHidesAllMarkup", "-\na **b**\n", caretAtEnd, none, A::quorvelHidden,
        ".$..##.##$" },
    { "liveRenderingOffHidesNothing", "## H\n- [ ] t\n**b** [[x]]\n---\n", noCaret, none, A::quorvelHidden,
        "....$.......$...........$...$" },

    // Fenced code.
    { "fenceLinesHiddenWithCaretInside", "```js\ncode\n```\nafter\n", 1, none, A::quorvelHidden,
        "#####$....$###$.....$" },
    { "closingFenceStaysOnItsCaretLine", "```js\ncode\n```\nafter\n", 2, none, A::quorvelHidden,
        "#####$....$...$.....$" },
    { "codeBlockRunsFromFenceToFence", "```js\ncode\n```\nafter\n", 1, none, A::quorvelCodeBlock,
        "##############$.....$" },
    { "boldInCodeKeepsMonoFontAndHiddenMarks", "```\n**b**\n```\n", 0, none, A::font, "mmmmmmmmmmmmm." },
    { "boldInCodeHidesAsterisksOffCaretLine", "```\n**b**\n```\n", 0, none, A::quorvelHidden,
        "...$##.##$###$" },

    // Frontmatter.
    { "frontmatterHiddenWithCaretInside", "---\nt: x\n---\n# Head\ntext\n", 1, none, A::quorvelHidden,
        "###############....$....$" },
    { "frontmatterLosesRuleMarks", "---\nt: x\n---\n# Head\ntext\n", 1, none, A::quorvelDivider,
        "...$....$...$......$....$" },
    { "frontmatterWithoutLiveRenderingIsRules", "---\nt: x\n---\n# Head\ntext\n", noCaret, none,
        A::quorvelDivider, "###$....$###$......$....$" },
    { "frontmatterClosesAtTheFirstPlainFenceLine", "---\na\n----\nb\n---\nc\n", 5, none, A::quorvelHidden,
        "#################.$" },
    { "dashesNotAtTextStartAreNoFrontmatter", "x\n---\nt: x\n---\n", 0, none, A::quorvelHidden,
        ".$###$....$###$" },

    // Horizontal rules.
    { "ruleHiddenOffCaretLine", "a\n---\nb\n", 0, none, A::quorvelHidden, ".$###$.$" },
    { "ruleVisibleOnCaretLine", "a\n---\nb\n", 1, none, A::quorvelHidden, ".$...$.$" },
    { "ruleMarkedAsDivider", "a\n---\nb\n", 1, none, A::quorvelDivider, ".$###$.$" },

    // Quotes and callouts.
    { "warningCalloutIsOrangeOverAllItsLines", "> [!WARNING] Title\n> line one\n> line two\nafter\n", noCaret,
        none, A::quorvelCallout, "ooooooooooooooooooooooooooooooooooooooooo.....$" },
    { "unknownCalloutTypeIsBlue", "> [!note] x\n", noCaret, none, A::quorvelCallout, "bbbbbbbbbbbb" },
    { "indentedQuoteContinuesCalloutButIsNoQuote", "> [!tip]\n > cont\n", noCaret, none, A::quorvelCallout,
        "mmmmmmmmmmmmmmmmm" },
    { "indentedQuoteLineKeepsBodyColour", "> [!tip]\n > cont\n", noCaret, none, A::foregroundColor,
        "mmmmmmmmttttttttt" },
    { "quoteIsItalicSecondary", "-\n> said\n", noCaret, none, A::font, "..IIIIII." },

    // Tables.
    { "tableRowsAreMarked", "| a | b |\n|---|---|\n", noCaret, none, A::quorvelTableRow,
        "#########$#########$" },
    { "tableBarsAndDelimiterAreTertiary", "| a | b |\n|---|---|\n", noCaret, none, A::foregroundColor,
        "3ttt3ttt3t333333333t" },
    { "tableRowsAreMonospaced", "| a |\n", noCaret, none, A::font, "mmmmm." },

    // Markers.
    { "eventNoteMarkerHiddenOnCaretLine", "x <!-- evtnote:K -->\n", 0, none, A::quorvelHidden,
        "..##################$" },
    { "markerSmallWithoutLiveRendering", "-\nx <!-- evtnote:K -->\n", noCaret, none, A::font,
        "....ssssssssssssssssss." },
    { "minutesMarkersHiddenWithBlanks", "-\n  <!-- protokoll:123 -->\nx\n<!-- /protokoll -->\n", 1, none,
        A::quorvelHidden, ".$########################$.$###################$" },

    // Transcript sections and folding.
    { "transcriptSectionMarked", "## Transkript\nline a\nline b\n\n\nafter\n", noCaret, QSet<int> {},
        A::quorvelTranscript, "###########################$$$.....$" },
    { "transcriptBodyFoldedWhenNotExpanded", "## Transkript\nline a\nline b\n\n\nafter\n", noCaret,
        QSet<int> {}, A::quorvelFolded, ".............$##############$$.....$" },
    { "foldedBodyIsHiddenWithoutLiveRendering", "## Transkript\nline a\nline b\n\n\nafter\n", noCaret,
        QSet<int> {}, A::quorvelHidden, ".............$##############$$.....$" },
    { "expandedTranscriptIsNotFolded", "## Transkript\nline a\nline b\n\n\nafter\n", noCaret, QSet<int> { 0 },
        A::quorvelFolded, ".............$......$......$$$.....$" },
    { "noSetMeansNothingFolded", "## Transkript\nline a\n", noCaret, none, A::quorvelFolded,
        ".............$......$" },

    // White space in the line patterns stays within its line: a blank line above a task, table
    // row or quote keeps its look, and a lone "#" or ">" leaves the next line alone.
    { "blankLineAboveATaskStaysShown", "intro\n\n- [ ] t\n", 0, none, A::quorvelHidden, ".....$$###.#..$" },
    { "blankLineAboveATableRowIsNoRow", "intro\n\n| a |\n", 0, none, A::quorvelTableRow, ".....$$#####$" },
    { "blankLineAboveAQuoteKeepsItsFont", "intro\n\n> q\n", 0, none, A::font, "HHHHH..III." },
    { "hashBeforeALineBreakIsNoHeading", "intro\n#\nx\n", 0, none, A::font, "HHHHH....." },
    { "quoteMarkBeforeALineBreakEndsThere", "intro\n>\nx\n", 0, none, A::font, "HHHHH.I..." },

    // The first-line title.
    { "firstPlainLineIsTitle", "\nMy title\nbody\n", noCaret, none, A::font, ".HHHHHHHH......" },
    { "titleAfterFrontmatter", "---\na: b\n---\nSentence\nx\n", 0, none, A::font,
        ".............HHHHHHHH..." },
    { "taskLineIsNoTitle", "- [ ] t\nx\n", noCaret, none, A::font, ".........." },
    { "embedIsNoTitle", "![a](b.png)\nx\n", noCaret, none, A::font, ".............." },
};

// Turns each row into a test of its own, named after the row, so one case can be run with a filter
// and a failure names its construct.
INSTANTIATE_TEST_SUITE_P(Rows, BlockStyling, ::testing::ValuesIn(blockRows),
    [](const auto &row) { return std::string(row.param.name); });

// Ranges are start and length: { 6, 12 } covers offsets 6 to 17, the lines "**b**" and "**c**"
// with their breaks. Those keep their asterisks, while the lines before and after hide theirs.
TEST(BlockStylingFrame, SelectionOverThreeLinesKeepsAllOfThemRaw)
{
    StyledText t(QStringLiteral("**a**\n**b**\n**c**\n**d**\n"));
    MarkdownStyler::applyStyling(t, TextRange { 6, 12 }, std::nullopt, std::nullopt, testEnvironment());
    EXPECT_EQ(mask(t, A::quorvelHidden), QStringLiteral("##.##$.....$.....$##.##$"));
}

// The text has 6 characters and the range to style starts at 10, so the pass must leave without
// writing a font. The second half runs the same pass over an empty text, which has no line for the
// caret to be on.
TEST(BlockStylingFrame, RangeBeyondTheTextChangesNothing)
{
    StyledText t(QStringLiteral("**a**\n"));
    MarkdownStyler::applyStyling(t, TextRange { 0, 6 }, TextRange { 10, 5 }, std::nullopt, testEnvironment());
    EXPECT_TRUE(t.font.isEmpty());
    StyledText empty;
    MarkdownStyler::applyStyling(empty, TextRange { 0, 0 }, std::nullopt, QSet<int> {}, testEnvironment());
    EXPECT_EQ(empty.length(), 0);
}

// The third argument limits the pass to part of the text, nullopt meaning all of it. A caret move
// therefore has to include the line it left as well as the one it reached, or the old line would
// stay raw.
TEST(BlockStylingFrame, RestylingTheOldAndNewCaretLinesMovesTheRawLook)
{
    StyledText t(QStringLiteral("intro\n## Head\nx\n"));
    const StyleEnvironment env = testEnvironment();
    MarkdownStyler::applyStyling(t, t.lineRange(6), std::nullopt, std::nullopt, env);
    EXPECT_EQ(mask(t, A::quorvelHidden), QStringLiteral(".....$.......$.$"));
    // The caret moves to the last line: only the two lines are restyled.
    MarkdownStyler::applyStyling(t, t.lineRange(14), TextRange { 6, 10 }, std::nullopt, env);
    // Offsets 6 to 15 were restyled, which is "## Head" and "x". The heading marks are hidden now,
    // and "intro" keeps what the first pass gave it.
    EXPECT_EQ(mask(t, A::quorvelHidden), QStringLiteral(".....$###....$.$"));
}

TEST(BlockStylingFrame, RuleLineGetsFixedHeight)
{
    const StyledText t = styled(QStringLiteral("a\n---\nb\n"), 0);
    const ParagraphStyle rule = *t.paragraph.at(2);
    // Equal minimum and maximum pin the line at 34, whatever height its font would ask for.
    EXPECT_EQ(rule.minimumLineHeight, 34);
    EXPECT_EQ(rule.maximumLineHeight, 34);
    EXPECT_EQ(t.paragraph.at(0)->lineSpacing, 4);
}

// The gap around a transcript is stored on its neighbours: as spacing after the line above and
// spacing before the line below.
TEST(BlockStylingFrame, TranscriptKeepsSpaceAboveAndBelow)
{
    const QString text = QStringLiteral("intro\n## Transkript\nx\n## Next\n");
    const StyledText t = styled(text, noCaret);
    EXPECT_EQ(t.paragraph.at(0)->paragraphSpacing, 16); // the title's 10 grows to 16
    EXPECT_EQ(t.paragraph.at(text.indexOf(QStringLiteral("## Next")))->paragraphSpacingBefore, 16);

    // With nothing above the heading and nothing after the body there is no neighbour to carry the
    // gap. Offset 14 is the "x", right after the 13 characters of the heading and its break.
    const StyledText atStart = styled(QStringLiteral("## Transkript\nx"), noCaret);
    EXPECT_EQ(atStart.paragraph.at(0)->paragraphSpacingBefore, 0);
    EXPECT_EQ(atStart.paragraph.at(14)->paragraphSpacingBefore, 0);
}

// The gap is a minimum of 16, not a fixed value: the title's 10 is raised in the test above, but
// the 20 set here must survive. Writing 16 regardless would shrink it.
TEST(BlockStylingFrame, LargerSpacingAboveATranscriptStays)
{
    StyledText t(QStringLiteral("-\nabove\n## Transkript\nx\n"));
    MarkdownStyler::applyStyling(t, std::nullopt, std::nullopt, std::nullopt, testEnvironment());
    t.paragraph.set({ 2, 6 }, ParagraphStyle { 4, 20, 0, 0, 0 });
    // Only the transcript is restyled; the line above keeps its own, larger spacing.
    MarkdownStyler::applyStyling(t, std::nullopt, TextRange { 8, 16 }, std::nullopt, testEnvironment());
    EXPECT_EQ(t.paragraph.at(2)->paragraphSpacing, 20);
}

TEST(BlockStylingFrame, BoxLogNamesTheLinesAroundATranscript)
{
    // The switch is set here, not through the environment the process read once, so that the
    // test runs beside every other one in a single process.
    struct LogOn
    {
        LogOn() { BoxLayoutLog::setOn(true); }
        // Runs even when the ASSERT below returns early, so the switch never stays on for later
        // tests in the process.
        ~LogOn() { BoxLayoutLog::setOn(std::nullopt); }
    } on;
    TempHome home;
    const QString log = platform::Paths::logsDir() + QStringLiteral("/kasten.log");
    // The comparison covers the whole file, so lines left by an earlier run would make it fail. A
    // file that isn't there yet is fine, as the result is ignored.
    QFile::remove(log);
    // Called for its log output alone; the styled text is dropped.
    styled(QStringLiteral("intro\n## Transkript\nx\n## Next\n"), noCaret);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The number after "Zeile" is a character offset, not a line count: "## Next" starts at 6 + 14
    // + 2 = 22. Each entry gives the spacing found and the target, so the title goes from 10 to 16
    // and the heading below from 0 to 16. The entry for the line above comes first.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
        QStringLiteral(
            "[kasten] reserve UNTEN Zeile 0 \u201Eintro\u201C hatte 10, Ziel 16, gestylter Bereich alles\n"
            "[kasten] reserve OBEN  Zeile 22 \u201E## Next\u201C hatte 0, Ziel 16, gestylter Bereich "
            "alles\n"));
}

} // namespace
