/*
 * Checks what Return does at the caret: continue a task or list, end it on an empty item, leave a
 * transcript, or fall back to a plain line break. Each row is parsed, its text is scanned for
 * transcript sections, and both go to ReturnKey::press(). The result comes back as a marked
 * string, or as "standard" when the rule declines.
 */
#include "MarkedEdit.h"

#include "core/markdown/ReturnKey.h"
#include "core/markdown/TranscriptSections.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::MarkedEdit;

namespace {

struct Row
{
    const char *name;
    const char *before;
    const char *after; // "standard": a plain line break follows
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

class ReturnKeyRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(ReturnKeyRows, ContinuesEndsOrLeaves)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    // The sections must come from the same text as the edit, since they describe places in it.
    const auto result = ReturnKey::press(m.edit, TranscriptSections::scan(m.edit.text));
    EXPECT_EQ(m.after(result), QString::fromUtf8(GetParam().after));
}

// Text after the caret moves down unchanged, so splitting "buy| milk" keeps its blank behind the
// new prefix. At the start of a line the prefix comes from the line above. Numbers go up by one, 9
// to 10, but 9223372036854775807 is the largest signed 64-bit value and repeats, as does anything
// longer. An empty nested task loses its indent too. In the frontmatter row the body starts at 13,
// so the task below it continues normally. Leaving an open transcript first writes its end marker,
// then puts the caret on a new line.
const Row rows[] = {
    // Tasks: the next one is open and a "-", with the indent of the line.
    { "taskContinues", "- [ ] buy|", "- [ ] buy\n- [ ] |" },
    { "doneStarTaskContinuesOpenWithDash", "  * [x] done|", "  * [x] done\n  - [ ] |" },
    { "nestedTaskKeepsItsIndent", "- [ ] a\n    - [ ] b|", "- [ ] a\n    - [ ] b\n    - [ ] |" },
    { "taskWithDateChipsContinuesAfterThem", "- [ ] call >2026-07-14 09:00 !hoch|",
        "- [ ] call >2026-07-14 09:00 !hoch\n- [ ] |" },
    { "taskWithEventMarkerContinues", "- [ ] a <!-- evt:X1 -->|", "- [ ] a <!-- evt:X1 -->\n- [ ] |" },
    { "caretMidTitleSplitsIt", "- [ ] buy| milk", "- [ ] buy\n- [ ] | milk" },
    { "emptyTaskEndsTheList", "a\n- [ ] |", "a\n|" },
    { "emptyNestedTaskKeepsNothingOfItsPrefix", "- [ ] a\n  - [ ] |", "- [ ] a\n|" },
    { "caretInsideAnEmptyTaskPrefix", "a\n- [ |] ", "a\n|" },
    { "lineStartBelowATaskTakesTheTask", "- [ ] a\n|b", "- [ ] a\n\n- [ ] |b" },
    { "selectionIsReplacedByTheNextTask", "- [ ] a«bc|d", "- [ ] a\n- [ ] |d" },
    { "taskAtTheEndOfTheNoteAboveALaterLine", "- [ ] a|\nrest", "- [ ] a\n- [ ] |\nrest" },
    // Lists: bullets repeat, numbers count on.
    { "bulletRepeats", "- a|", "- a\n- |" },
    { "plusBulletRepeats", "+ a|", "+ a\n+ |" },
    { "itemGetsOneBlank", "  -   a|", "  -   a\n  - |" },
    { "numberCountsOn", "3. item|", "3. item\n4. |" },
    { "nineIsFollowedByTen", "9. x|", "9. x\n10. |" },
    { "largestNumberRepeats", "9223372036854775807. x|", "9223372036854775807. x\n9223372036854775807. |" },
    { "numberTooLongRepeats", "99999999999999999999. x|",
        "99999999999999999999. x\n99999999999999999999. |" },
    { "nestedNumberKeepsItsIndent", "1. a\n   2. b|", "1. a\n   2. b\n   3. |" },
    { "emptyItemEndsTheList", "x\n- |", "x\n|" },
    { "emptyNumberedItemEndsTheList", "1. a\n2. |", "1. a\n|" },
    // A line break and nothing more.
    { "numberWithoutBlankIsNoList", "7.|", "standard" },
    { "plainLine", "plain|", "standard" },
    { "emptyLineBelowAList", "- a\n|", "standard" },
    { "startOfTheNote", "|- [ ] a", "standard" },
    { "emptyNote", "|", "standard" },
    { "insideTheFrontmatter", "---\ntags:\n  - a|\n---\nbody", "standard" },
    { "firstBodyLineBelowTheFrontmatter", "---\na: b\n---\n- [ ] x|", "---\na: b\n---\n- [ ] x\n- [ ] |" },
    // Transcripts: Return at the end of one leaves the box.
    { "closedBoxMovesBelow", "x\n## Transcript\nA: hi\nB: ho| <!-- /transkript -->\nafter\n",
        "x\n## Transcript\nA: hi\nB: ho <!-- /transkript -->\n|\nafter\n" },
    { "openBoxGetsItsEndMarker", "x\n## Transcript\nA: hi\nB: ho|\n\n\nafter\n",
        "x\n## Transcript\nA: hi\nB: ho <!-- /transkript -->\n|\n\n\nafter\n" },
    { "middleOfTheTranscriptIsALineBreak", "x\n## Transcript\nA: h|i\nB: ho\n", "standard" },
    { "headingAloneIsALineBreak", "x\n## Transcript|\n", "standard" },
};

// The row names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ReturnKeyRows, ::testing::ValuesIn(rows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
