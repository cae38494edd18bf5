// Transcript sections, the range an edit restyles, and the first-line title's limits.
#include "ui/editor/TranscriptSections.h"
#include "StylerTestSupport.h"
#include "ui/editor/RestyleRange.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

struct SectionRow
{
    const char *name;
    const char *text;
    QList<QString> sections; // the texts the sections cover
};

// Without this, googletest would print the bytes of the row when a case fails.
void PrintTo(const SectionRow &row, std::ostream *os)
{
    *os << row.name;
}

// The fixture has the same name as the class under test and hides it in this namespace, which is
// why the calls below spell out mirvo::.
class TranscriptSections : public ::testing::TestWithParam<SectionRow>
{
};

// Compares the covered texts instead of positions, so a failure shows at once where a section
// began or ended too far.
TEST_P(TranscriptSections, CoverTheirTranscripts)
{
    const SectionRow &row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    QList<QString> covered;
    for (const TextRange r : mirvo::TranscriptSections::scan(text))
        covered.append(text.mid(r.location, r.length));
    EXPECT_EQ(covered, row.sections);
}

// Sections end before the line feed of their last line, and blank lines in front of the end are
// left out. An end marker behind text belongs to the section, while one alone on its line closes
// it from outside.
const SectionRow sectionRows[] = {
    { "endMarkerBehindLastLineBelongsToSection",
        "x\n## Transcript\nA: hi\nB: ho <!-- /transkript -->\nafter\n",
        { "## Transcript\nA: hi\nB: ho <!-- /transkript -->" } },
    { "oneBlankLineKeepsSectionOpen", "# Transkript\na\n\nmore\n", { "# Transkript\na\n\nmore" } },
    { "twoBlankLinesCloseIt", "# Transkript\na\n\n\nmore\n", { "# Transkript\na" } },
    { "otherHeadingEndsSectionBeforeItsLineBreak", "# Transkript\na\n## Next\nb\n", { "# Transkript\na" } },
    { "markerAloneOnItsLineStaysOutside", "# Transkript\na\n<!-- /transkript -->\nb\n",
        { "# Transkript\na" } },
    { "headingAloneAtTheEnd", "x\n### TRANSKRIPT", { "### TRANSKRIPT" } },
    { "twoHeadingsTwoSections", "#Transkript\na\n# Transcript\nb\n",
        { "#Transkript\na", "# Transcript\nb" } },
    { "headingWithMoreWordsIsNoSection", "# Transkript 10:00\na\n", {} },
    { "ruleAndPlaceholderClose", "# Transkript\na\n---\nb\n# Transkript\nc\n{{transcript:1}}\n",
        { "# Transkript\na", "# Transkript\nc" } },
    { "wordInProseOnly", "the transcript is ready\n", {} },
};

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, TranscriptSections, ::testing::ValuesIn(sectionRows),
    [](const auto &row) { return std::string(row.param.name); });

// The second call with the same text must give the same answer as the first. The range is 12 units
// of heading, one line feed and the "a"; the last line feed stays outside, which makes 14.
TEST(TranscriptLookup, RemembersTheLastTextAndSkipsTextsWithoutTheWord)
{
    const QString text = QStringLiteral("# Transkript\na\n");
    EXPECT_EQ(mirvo::TranscriptSections::cached(text), mirvo::TranscriptSections::scan(text));
    EXPECT_EQ(mirvo::TranscriptSections::cached(text), (QList<TextRange> { { 0, 14 } }));
    EXPECT_TRUE(mirvo::TranscriptSections::cached(QStringLiteral("# Notes\na\n")).isEmpty());
}

struct RangeRow
{
    const char *name;
    const char *text;
    TextRange edited;
    TextRange expected;
};

void PrintTo(const RangeRow &row, std::ostream *os)
{
    *os << row.name;
}

class RestyleRange : public ::testing::TestWithParam<RangeRow>
{
};

// An edit grows to the construct it touches. In the first row the edit at 10 is the third of five
// table rows, so the result is 5 * 4 = 20 units from 2. An edit just below a table takes the table
// in and keeps its own line: { 10, 2 } becomes { 2, 10 }. Fenced blocks end before the line feed
// of the closing fence.
TEST_P(RestyleRange, GrowsToTheWholeConstruct)
{
    const RangeRow &row = GetParam();
    EXPECT_EQ(mirvo::RestyleRange::around(row.edited, QString::fromUtf8(row.text)), row.expected);
}

// "|a|\n" rows are 4 units long; the table below starts at 2.
const RangeRow rangeRows[] = {
    { "middleTableCellCoversAllRows", "x\n|a|\n|-|\n|b|\n|c|\n|d|\ny\n", { 10, 4 }, { 2, 20 } },
    { "lineBelowTableTakesTheTableIn", "x\n|a|\n|b|\ny\n", { 10, 2 }, { 2, 10 } },
    { "caretInsideFenceCoversTheBlock", "a\n```\ncode\n```\nb\n", { 7, 0 }, { 2, 12 } },
    { "lineAfterClosingFenceStaysAlone", "a\n```\ncode\n```\n\nb\n", { 16, 2 }, { 16, 2 } },
    { "calloutLinesAboveAndBelow", "> [!tip]\n> a\n> b\nz\n", { 9, 4 }, { 0, 17 } },
    { "transcriptCoveredWhole", "# Transkript\na\nb\n", { 15, 2 }, { 0, 17 } },
    { "emptyTextUnchanged", "", { 3, 1 }, { 3, 1 } },
    { "unclosedFenceIsNoBlock", "```\nx\n", { 4, 1 }, { 4, 1 } },
    { "indentedClosingFenceWithBlanks", "```\nx\n  ``` \ny\n", { 4, 1 }, { 0, 12 } },
    { "fenceInsideALineOpensNoBlock", "a ```\nb\n```\nc\n", { 6, 1 }, { 6, 1 } },
};

INSTANTIATE_TEST_SUITE_P(Rows, RestyleRange, ::testing::ValuesIn(rangeRows),
    [](const auto &row) { return std::string(row.param.name); });

// The title line takes up units 0 to 5, so restyling { 6, 5 } touches just the body and must leave
// the title without a font. The second call passes no range, which styles the whole text and gives
// the title its size and spacing.
TEST(FirstLineTitle, OutsideTheRestyledRangeIsLeftAlone)
{
    StyledText t(QStringLiteral("Title\nbody\n"));
    MarkdownStyler::applyStyling(t, std::nullopt, TextRange { 6, 5 }, std::nullopt, testEnvironment());
    EXPECT_FALSE(t.font.has(0));
    MarkdownStyler::applyStyling(t, std::nullopt, std::nullopt, std::nullopt, testEnvironment());
    EXPECT_EQ(t.font.at(0)->pointSizeF(), 26);
    EXPECT_EQ(t.paragraph.at(0)->paragraphSpacing, 10);
}

} // namespace
