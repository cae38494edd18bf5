/*
 * Checks which Backspace and Delete presses on a task line remove a whole prefix or chip and which
 * are left to the text edit. Each row is parsed into a MarkedEdit, passed to DeleteKeys together
 * with its chips, and turned back into a marked string by after(), which writes "standard" when
 * the rule declines. Backspace and Delete have separate tables because they look at opposite sides
 * of the caret.
 */
#include "MarkedEdit.h"

#include "core/markdown/DeleteKeys.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::MarkedEdit;

namespace {

struct Row
{
    const char *name;
    const char *before; // chips between "⟦" and "⟧"
    const char *after; // "standard": the text edit's own deletion follows
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

class BackspaceRows : public ::testing::TestWithParam<Row>
{
};

class DeleteRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(BackspaceRows, TakesAPrefixOrAChipWhole)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    EXPECT_EQ(m.after(DeleteKeys::backspace(m.edit, m.chipAt())), QString::fromUtf8(GetParam().after));
}

TEST_P(DeleteRows, TakesAChipWhole)
{
    const MarkedEdit m = MarkedEdit::parse(GetParam().before);
    EXPECT_EQ(m.after(DeleteKeys::deleteForward(m.edit, m.chipAt())), QString::fromUtf8(GetParam().after));
}

// The same text and caret remove the chip in the Backspace table. With an empty ChipAt the rule
// finds no chip and declines.
TEST(DeleteKeys, WithoutChipsAChipIsText)
{
    const MarkedEdit m = MarkedEdit::parse("- [ ] Call ⟦>2026-07-14⟧|");
    EXPECT_FALSE(DeleteKeys::backspace(m.edit, ChipAt()));
}

// A prefix is removed from the bullet on, with the caret anywhere after the bullet up to the
// title; the indent stays. In the "Call" row the chip runs from 11 to 22, and Backspace at 22
// removes 10 to 22, so no trailing blank is left behind. A selection, a caret within a chip and a
// prefix inside the frontmatter are declined.
const Row backspaceRows[] = {
    { "atThePrefixEnd", "- [ ] |Buy milk", "|Buy milk" },
    { "keepsTheIndent", "  - [x] |Done", "  |Done" },
    { "nestedTaskKeepsItsIndent", "- [ ] a\n    - [ ] |b", "- [ ] a\n    |b" },
    { "insideTheBox", "- [x|] a", "|a" },
    { "afterTheBullet", "-| [ ] a", "|a" },
    { "emptyTaskAtTheNoteEnd", "a\n- [ ] |", "a\n|" },
    { "atTheIndentEndIsStandard", "  |- [ ] a", "standard" },
    { "inTheTitleIsStandard", "- [ ] ab|", "standard" },
    { "listItemIsStandard", "- |a", "standard" },
    { "selectionIsStandard", "- [«x|] a", "standard" },
    { "afterAChipTakesItAndItsBlank", "- [ ] Call ⟦>2026-07-14⟧|", "- [ ] Call|" },
    { "chipWithPriorityIsOneUnit", "- [ ] a ⟦>2026-07-14 !hoch⟧|\nb", "- [ ] a|\nb" },
    { "insideAChipIsStandard", "- [ ] a ⟦>2026|-07-14⟧", "standard" },
    { "prefixInTheFrontmatterIsTheHeaders", "---\n- [ ] |a\n---\nbody", "standard" },
};

// Delete acts on a chip that starts at the caret and also takes the blank to the left of the
// caret. The line break after the chip stays, so the next line is not pulled up.
const Row deleteRows[] = {
    { "beforeAChipTakesItAndTheBlankBefore", "- [ ] Call |⟦>2026-07-14⟧", "- [ ] Call|" },
    { "beforeAChipAtTheLineEndKeepsTheNextLine", "- [ ] a |⟦!hoch⟧\nb", "- [ ] a|\nb" },
    { "inThePrefixIsStandard", "- [ ]| a", "standard" },
    { "insideAChipIsStandard", "- [ ] a ⟦>20|26-07-14⟧", "standard" },
};

INSTANTIATE_TEST_SUITE_P(Rows, BackspaceRows, ::testing::ValuesIn(backspaceRows),
    [](const auto &row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(Rows, DeleteRows, ::testing::ValuesIn(deleteRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
