/*
 * Presses Tab and Shift+Tab on short notes and checks how far list lines move. MarkedEdit::parse
 * turns a string with caret or selection marks into the edit given to TabKey::press, and after()
 * writes the result back in the same notation. A press without a result reads as "standard", which
 * is not the same as a result that leaves the text as it was.
 */
#include "MarkedEdit.h"

#include "core/markdown/TabKey.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::MarkedEdit;

namespace {

struct Row
{
    const char *name;
    const char *before;
    int direction; // 1 Tab, -1 Shift+Tab
    const char *after; // "standard": the text edit's own Tab follows
};

// GoogleTest finds this through argument-dependent lookup, so a failure shows the row's name
// instead of the struct's bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

class TabKeyRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(TabKeyRows, MovesListLinesByTheirUnit)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    const auto result = TabKey::press(m.edit, GetParam().direction);
    EXPECT_EQ(m.after(result), QString::fromUtf8(GetParam().after));
}

// The selection runs from the start of "- b" to the end of "- c", so two changes are expected and
// "- a" gets none.
TEST(TabKey, AllLinesOfASelectionAreOneUndoStep)
{
    const MarkedEdit m = MarkedEdit::parse("- a\n«- b\n- c|");
    const auto result = TabKey::press(m.edit, 1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->grouped);
    EXPECT_EQ(result->changes.size(), 2);
}

// The step is the width of the marker above: "10. " is four characters, so the line below it moves
// by 4, and "1. " gives 3. Deeper lines in between are passed over, while a blank line or plain
// text cuts the link and leaves the step at 2. On "- b|" Shift+Tab still yields a result, so the
// expected text is the unchanged line and not "standard".
const Row rows[] = {
    { "belowABulletTakesTwo", "- a\n- b|", 1, "- a\n  - b|" },
    { "belowANumberedItemTakesItsWidth", "1. a\n- b|", 1, "1. a\n   - b|" },
    { "belowTenTakesFour", "10. a\n- b|", 1, "10. a\n    - b|" },
    { "belowABlankLineTakesTwo", "1. a\n\n- b|", 1, "1. a\n\n  - b|" },
    { "atTheTopTakesTwo", "- b|", 1, "  - b|" },
    { "passesOverDeeperLines", "10. a\n    - x\n- b|", 1, "10. a\n    - x\n    - b|" },
    { "belowPlainTextTakesTwo", "text\n1. b|", 1, "text\n  1. b|" },
    { "taskLine", "- [ ] a\n- [ ] |b", 1, "- [ ] a\n  - [ ] |b" },
    { "taskWithChipsKeepsThem", "- [ ] a\n- [ ] b >2026-07-14 !hoch|", 1,
        "- [ ] a\n  - [ ] b >2026-07-14 !hoch|" },
    { "caretMidLineKeepsItsCharacter", "- a\n- b|c", 1, "- a\n  - b|c" },
    { "lastLineOfTheNoteWithoutLineEnd", "x\n- a\n- b|", 1, "x\n- a\n  - b|" },
    // A selection moves its list lines and gives way to a caret at its start.
    { "selectionTakesEveryListLine", "- a\n«- b\ntext\n- c|", 1, "- a\n  |- b\ntext\n  - c" },
    { "selectionEndingAtALineStartLeavesThatLine", "- a\n«- b\n|- c", 1, "- a\n  |- b\n- c" },
    { "shiftTabTakesTheUnit", "- a\n  - b|", -1, "- a\n- b|" },
    { "shiftTabTakesOnlyALeadingTab", "- a\n\t  - b|", -1, "- a\n  - b|" },
    { "shiftTabOnANestedNumberTakesItsWidth", "1. a\n   - b|", -1, "1. a\n- b|" },
    { "caretInTheIndentStaysOnItsLine", "- a\n | - b", -1, "- a\n|- b" },
    { "unindentedLineCannotMoveButTakesTheKey", "- b|", -1, "- b|" },
    { "plainLineIsATab", "plain|", 1, "standard" },
    { "emptyNote", "|", 1, "standard" },
    { "frontmatterListIsTheHeaders", "---\ntags:\n  - a|\n---\nbody", 1, "standard" },
};

// The row name becomes part of the test name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, TabKeyRows, ::testing::ValuesIn(rows), [](const auto &row) { return std::string(row.param.name); });

} // namespace
