// Transcript sections and the range an edit restyles.
#include "core/markdown/TranscriptSections.h"
#include "core/markdown/RestyleRange.h"
#include "core/markdown/TextLines.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// A note and the texts its sections should cover. Comparing texts instead of offsets shows in the
// row itself where a section ends.
struct SectionRow
{
    const char *name;
    const char *text;
    QList<QString> sections; // the texts the sections cover
};

void PrintTo(const SectionRow &row, std::ostream *os)
{
    *os << row.name;
}

// The fixture has the same name as the class under test and hides it in this namespace, so calls
// to the real one need the mirvo:: prefix.
class TranscriptSections : public ::testing::TestWithParam<SectionRow>
{
};

TEST_P(TranscriptSections, CoverTheirTranscripts)
{
    const SectionRow &row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    QList<QString> covered;
    for (const TextRange r : mirvo::TranscriptSections::scan(text))
        covered.append(text.mid(r.location, r.length));
    EXPECT_EQ(covered, row.sections);
}

// What closes a section decides whether it is covered: an end marker behind text on the last line
// belongs to the section, while a marker, rule, placeholder or heading on its own line stays
// outside. The line break before the closing line is left out as well. One blank line keeps a
// section open, but two end it at the last text before them. The heading word may be in any case
// and needs no blank after "#", yet further words on that line make it an ordinary heading.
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

INSTANTIATE_TEST_SUITE_P(Rows, TranscriptSections, ::testing::ValuesIn(sectionRows),
    [](const auto &row) { return std::string(row.param.name); });

// The same text is looked up twice, so the second result has to equal the first. The range is 14
// long: 12 for the heading, 1 for its break and 1 for "a", without the final break.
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
    // The range that changed, in offsets of the text. It may lie outside the text, as in
    // emptyTextUnchanged, and is then expected back as it came.
    TextRange edited;
    TextRange expected;
};

void PrintTo(const RangeRow &row, std::ostream *os)
{
    *os << row.name;
}

// Hides the class of the same name, as the sections fixture does, hence the prefix in the call.
class RestyleRange : public ::testing::TestWithParam<RangeRow>
{
};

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

// An edit of the text last looked up: the restyle covers the lines the edit can change. Lines
// are counted from 0 in the text after the edit.
struct EditRow
{
    const char *name;
    // Offset in kBeforeEdit, before anything is removed or inserted.
    qsizetype at;
    qsizetype removed;
    const char *inserted;
    int firstLine;
    int lastLine; // -1: to the text's end
};

void PrintTo(const EditRow &row, std::ostream *os)
{
    *os << row.name;
}

class RestyleRangeAfterAnEdit : public ::testing::TestWithParam<EditRow>
{
};

// Lines: 0 "a", 1 "# Transkript" (2), 2 "S1: x" (15), 3 "S2: y" (21), 4 "S3: z" (27), two blank
// lines (33, 34), 7 "b" (35).
const char *const kBeforeEdit = "a\n# Transkript\nS1: x\nS2: y\nS3: z\n\n\nb\n";

// Replays the order of a real edit: look up the old text, change it, then ask for the range in the
// new text. The expected lines are turned into offsets of the new text, so the rows need no sums
// for what was inserted or removed.
TEST_P(RestyleRangeAfterAnEdit, CoversTheLinesTheEditCanChange)
{
    const EditRow &row = GetParam();
    QString text = QString::fromUtf8(kBeforeEdit);
    // The result is dropped on purpose. The call makes the old text the one last looked up, and
    // without it the range would be worked out against whatever text an earlier test left there.
    mirvo::TranscriptSections::cached(text);
    const QString inserted = QString::fromUtf8(row.inserted);
    text.replace(row.at, row.removed, inserted);
    // The lines the edit touched, with their line breaks.
    const qsizetype from = TextLines::startAt(text, row.at);
    // Takes the last inserted unit, not the position behind it. A marker line of 21 units inserted
    // at 27 ends with its line break at 47, and position 48 would already pull in the next line.
    const qsizetype last = inserted.isEmpty() ? row.at : row.at + inserted.size() - 1;
    const TextRange edited { from,
        std::max(TextLines::endAt(text, row.at), TextLines::endAt(text, last)) - from };
    const auto lineStart = [&](int line) {
        qsizetype pos = 0;
        for (int k = 0; k < line; ++k)
            pos = text.indexOf(u'\n', pos) + 1;
        return pos;
    };
    const qsizetype start = lineStart(row.firstLine);
    // Ends at the start of the following line, so the break of the last line is included.
    const qsizetype end = row.lastLine < 0 ? text.size() : lineStart(row.lastLine + 1);
    EXPECT_EQ(mirvo::RestyleRange::around(edited, text), (TextRange { start, end - start }));
}

const EditRow editRows[] = {
    { "typeInAMiddleLine", 24, 0, "q", 3, 3 },
    { "newLineInAMiddleLine", 26, 0, "\n", 3, 3 },
    { "deleteAMiddleLine", 21, 6, "", 3, 3 },
    { "typeAtTheEndOfTheLastLine", 32, 0, "q", 4, 4 },
    { "typeInTheLineAbove", 1, 0, "q", 0, 0 },
    // The section now ends above the marker: from the line above the marker to the text's end.
    { "typeAnEndMarker", 27, 0, "<!-- /transkript -->\n", 3, -1 },
    // The heading is gone and with it the section.
    { "deleteTheHeading", 2, 13, "", 0, -1 },
};

INSTANTIATE_TEST_SUITE_P(Rows, RestyleRangeAfterAnEdit, ::testing::ValuesIn(editRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
