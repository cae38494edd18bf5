/*
 * Runs the caret rules for task lines over tables of marked texts. MarkedEdit::parse() turns a row
 * into text, caret, anchor and chips, one CaretPlaces function gets the result, and its answer is
 * written back as a marked string for comparison. An empty answer means that the caret or
 * selection stays where it is. The first suite covers a single caret after a move or before
 * typing, the second a selection with one end inside a task prefix.
 */
#include "MarkedEdit.h"

#include "core/markdown/CaretPlaces.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::MarkedEdit;

namespace {

// Picks the CaretPlaces function a row is run through. The three moves correct a caret that has
// already moved and need the chips; typing corrects it before the character goes in and takes no
// chips.
enum class Move { left, right, vertical, typing };

struct Row
{
    const char *name;
    const char *before; // the caret where the standard move (or the click) left it
    Move move;
    // Written without "⟦" and "⟧", since parse() strips them from the text.
    const char *after;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

class CaretPlaceRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(CaretPlaceRows, NeverInsideAPrefixOrAChip)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    std::optional<qsizetype> caret;
    switch (GetParam().move) {
    case Move::left:
        caret = CaretPlaces::afterLeft(m.edit, m.chipAt());
        break;
    case Move::right:
        caret = CaretPlaces::afterRight(m.edit, m.chipAt());
        break;
    case Move::vertical:
        caret = CaretPlaces::afterVertical(m.edit, m.chipAt());
        break;
    case Move::typing:
        caret = CaretPlaces::beforeTyping(m.edit);
        break;
    }
    // No value means no correction, so the caret from the row is written back and a "Stays" row
    // compares equal to its input.
    EXPECT_EQ(
        MarkedEdit::written(m.edit.text, caret.value_or(m.edit.caret)), QString::fromUtf8(GetParam().after));
}

// A chip covers its start but not its end. In "- [ ] a >2026-07-14" it runs from 8 to 19, so a
// caret at 19 is already outside and stays. A vertical move to 10 is 2 from the start and 9 from
// the end and goes to 8; one to 17 goes to 19.
const Row rows[] = {
    // Left: out of a prefix towards the bullet, out of a chip to its start.
    { "leftAtTheTitleStartStays", "  - [ ] |a", Move::left, "  - [ ] |a" },
    { "leftIntoTheBoxGoesToTheBullet", "  - [ |] a", Move::left, "  |- [ ] a" },
    { "leftAtTheIndentEndStays", "  |- [ ] a", Move::left, "  |- [ ] a" },
    { "leftIntoAChipGoesToItsStart", "- [ ] a ⟦>2026-07-1|4⟧ b", Move::left, "- [ ] a |>2026-07-14 b" },
    { "leftOntoAChipEdgeStays", "- [ ] a ⟦>2026-07-14⟧| b", Move::left, "- [ ] a >2026-07-14| b" },
    // Right: out of a prefix to the title, out of a chip to its end.
    { "rightFromTheBulletJumpsToTheTitle", "|- [ ] a", Move::right, "- [ ] |a" },
    { "rightFromTheIndentEndJumpsToTheTitle", "  |- [ ] a", Move::right, "  - [ ] |a" },
    { "rightIntoAChipGoesToItsEnd", "- [ ] a ⟦>20|26-07-14⟧ b", Move::right, "- [ ] a >2026-07-14| b" },
    { "rightOnAPlainLineStays", "pl|ain", Move::right, "pl|ain" },
    // Up and Down: to the title, out of a chip at its nearer end.
    { "verticalOntoABoxLandsAtTheTitle", "x\n- [|x] a", Move::vertical, "x\n- [x] |a" },
    { "verticalIntoAChipNearItsStart", "- [ ] a ⟦>2|026-07-14⟧", Move::vertical, "- [ ] a |>2026-07-14" },
    { "verticalIntoAChipNearItsEnd", "- [ ] a ⟦>2026-07-|14⟧", Move::vertical, "- [ ] a >2026-07-14|" },
    { "verticalAtTheLineStartOfATaskStays", "a\n  - [ ] b\n|  - [ ] c", Move::vertical,
        "a\n  - [ ] b\n|  - [ ] c" },
    // Typing on a task's bullet or box lands in the title.
    { "typingAtTheLineStartOfATask", "|- [ ] a", Move::typing, "- [ ] |a" },
    { "typingInsideTheBox", "- [| ] a", Move::typing, "- [ ] |a" },
    { "typingOnTheBulletAfterAnIndent", "  |- [ ] a", Move::typing, "  - [ ] |a" },
    { "typingBeforeTheIndentStays", "|  - [ ] a", Move::typing, "|  - [ ] a" },
    { "typingInTheTitleStays", "- [ ] a|b", Move::typing, "- [ ] a|b" },
};

INSTANTIATE_TEST_SUITE_P(Rows, CaretPlaceRows, ::testing::ValuesIn(rows),
    [](const auto &row) { return std::string(row.param.name); });

struct SelectionRow
{
    const char *name;
    const char *before;
    const char *after; // "«" the anchor, "|" the caret; "" when the selection stays
};

void PrintTo(const SelectionRow &row, std::ostream *os)
{
    *os << row.name;
}

class TaskPrefixSelection : public ::testing::TestWithParam<SelectionRow>
{
};

TEST_P(TaskPrefixSelection, FromInsideTheBoxTakesTheWholePrefix)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    // The pair holds the anchor first and the caret second, in either order of position, so a
    // backward selection keeps its direction.
    const auto snapped = CaretPlaces::selectionAtTaskPrefix(m.edit);
    QString after;
    if (snapped) {
        after = m.edit.text;
        // The later mark goes in first; inserting the earlier one first would shift the later
        // position by one. For anchor 2 and caret 10, "|" is inserted at 10 and then "«" at 2.
        after.insert(
            std::max(snapped->first, snapped->second), snapped->first > snapped->second ? u'«' : u'|');
        after.insert(
            std::min(snapped->first, snapped->second), snapped->first < snapped->second ? u'«' : u'|');
    }
    EXPECT_EQ(after, QString::fromUtf8(GetParam().after));
}

// A correction needs one end inside the box and the other in the title. In the first row the
// anchor moves from 5 to the bullet at 2 while the caret stays at 10. A selection wholly within
// the prefix, or one that already starts at the bullet, is left alone.
const SelectionRow selectionRows[] = {
    { "fromTheBoxIntoTheTitle", "  - [«x] ab|c", "  «- [x] ab|c" },
    { "fromTheTitleBackIntoTheBox", "  - [|x] ab«c", "  |- [x] ab«c" },
    { "insideThePrefixOnlyStays", "  - «[x|] abc", "" },
    { "fromTheIndentEndStays", "  «- [x] ab|c", "" },
    { "fromTheTitleStays", "  - [x] a«b|c", "" },
    { "aCaretStays", "  - [|x] abc", "" },
};

INSTANTIATE_TEST_SUITE_P(Rows, TaskPrefixSelection, ::testing::ValuesIn(selectionRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
