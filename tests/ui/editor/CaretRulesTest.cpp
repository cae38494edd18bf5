// Deleting, moving and selecting around task prefixes and chips, as rows of (text and caret
// before, key, live rendering, text and caret after), with real key events.
#include "CaretText.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One key press: the text and caret before it, whether live rendering is on, and the text and
// caret expected after it.
struct CaretRow
{
    const char *name;
    const char *before;
    Qt::Key key;
    bool liveRender;
    const char *after;
};

void PrintTo(const CaretRow &row, std::ostream *os)
{
    *os << row.name;
}

class CaretRules : public ::testing::TestWithParam<CaretRow>
{
};

TEST_P(CaretRules, TaskPrefixesAndChipsAreUnits)
{
    const CaretRow &row = GetParam();
    EditorRig rig;
    // Set before the text is loaded, so that the note is already loaded under the rendering mode
    // the row asks for.
    rig.options.liveRender = row.liveRender;
    // Up and Down move over laid-out rows.
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    loadMarked(rig, QString::fromUtf8(row.before));
    QTest::keyClick(&rig.view, row.key);
    EXPECT_EQ(marked(rig), QString::fromUtf8(row.after));
    // A deletion leaves content waiting to be saved, while a mere caret move may leave none; then
    // the file's content is what the view has to match. Either way the note and the editor must
    // not drift apart.
    EXPECT_EQ(rig.note.pendingContent().value_or(rig.note.fileContent()), rig.view.currentText());
}

// A prefix such as "- [ ] " goes as a whole when the caret is inside it or at its end, but at the
// indent's end Backspace takes one blank as usual. A chip goes together with the blank before it,
// and a priority behind the date belongs to the same chip. Without live rendering the date is
// plain text and loses one character. Arrows jump over a chip's inside but stop at both its edges.
// Down from "|x" lands at offset 8: 2 for "x" and its line break, 6 for the prefix.
const CaretRow caretRows[] = {
    // Backspace over a task's prefix.
    { "backspaceAtThePrefixEnd", "- [ ] |Buy milk", Qt::Key_Backspace, true, "|Buy milk" },
    { "backspaceKeepsTheIndent", "  - [x] |Done", Qt::Key_Backspace, true, "  |Done" },
    { "backspaceInsideTheBox", "- [x|] a", Qt::Key_Backspace, true, "|a" },
    { "backspaceAtTheIndentEndIsStandard", "  |- [ ] a", Qt::Key_Backspace, true, " |- [ ] a" },
    { "backspaceInTheTitleIsStandard", "- [ ] ab|", Qt::Key_Backspace, true, "- [ ] a|" },

    // Chips.
    { "backspaceAfterAChipTakesItAndItsBlank", "- [ ] Call >2026-07-14|", Qt::Key_Backspace, true,
        "- [ ] Call|" },
    { "chipWithPriorityIsOneUnit", "- [ ] a >2026-07-14 !hoch|\nb", Qt::Key_Backspace, true, "- [ ] a|\nb" },
    { "deleteBeforeAChipTakesItAndTheBlankBefore", "- [ ] Call |>2026-07-14", Qt::Key_Delete, true,
        "- [ ] Call|" },
    { "backspaceAfterAChipWithoutLiveRendering", "- [ ] Call >2026-07-14|", Qt::Key_Backspace, false,
        "- [ ] Call >2026-07-1|" },
    { "rightIntoAChipGoesToItsEnd", "- [ ] a >20|26-07-14 b", Qt::Key_Right, true, "- [ ] a >2026-07-14| b" },
    { "leftIntoAChipGoesToItsStart", "- [ ] a >2026-07-14| b", Qt::Key_Left, true, "- [ ] a |>2026-07-14 b" },
    { "chipEdgeIsAPlace", "- [ ] a >2026-07-14 |b", Qt::Key_Left, true, "- [ ] a >2026-07-14| b" },

    // Arrows over a task's prefix.
    { "rightFromTheBulletJumpsToTheTitle", "|- [ ] a", Qt::Key_Right, true, "- [ ] |a" },
    { "leftFromInsideThePrefixStopsAtTheBullet", "  - [ ] |a", Qt::Key_Left, true, "  |- [ ] a" },
    { "downOntoATaskLandsAtItsTitle", "|x\n- [ ] a", Qt::Key_Down, true, "x\n- [ ] |a" },
    { "upGoesOneLine", "a\nb\nc|", Qt::Key_Up, true, "a\nb|\nc" },
};

INSTANTIATE_TEST_SUITE_P(Rows, CaretRules, ::testing::ValuesIn(caretRows),
    [](const auto &row) { return std::string(row.param.name); });

// The marked text includes the caret, so the undo has to restore its place behind the prefix and
// not just the characters.
TEST(CaretRulesUndo, OneUndoGivesBackTheWholePrefix)
{
    EditorRig rig;
    loadMarked(rig, "- [ ] |Buy");
    QTest::keyClick(&rig.view, Qt::Key_Backspace);
    rig.view.undo();
    EXPECT_EQ(marked(rig), "- [ ] |Buy");
}

TEST(CaretRulesVertical, UpFromTheThirdRowOfAWrappedParagraphGoesToTheLineAbove)
{
    EditorRig rig;
    QString paragraph;
    // Enough words to fill several rows; the test needs at least three.
    for (int i = 0; i < 120; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i);
    rig.load(QStringLiteral("above\n") + paragraph + QStringLiteral("\nbelow\n"));
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    const QTextBlock block = rig.block(1);
    // Blocks count from 0, so block 1 is the paragraph. The check has to stop the test, because
    // the third row is read next and would not exist in a shorter layout.
    ASSERT_GE(block.layout()->lineCount(), 3) << "the paragraph wraps";
    // Two characters into the third row. A move by screen rows would end in the paragraph's second
    // row; the key is expected to leave the whole paragraph instead.
    rig.caretAt(block.position() + block.layout()->lineAt(2).textStart() + 2);
    QTest::keyClick(&rig.view, Qt::Key_Up);
    EXPECT_EQ(rig.view.textCursor().position(), 5) << "the end of the line above the paragraph";
    // Down from the paragraph's first row goes to the line below it.
    rig.caretAt(block.position() + 1);
    QTest::keyClick(&rig.view, Qt::Key_Down);
    // "below" has five characters, so this is its end, although the caret started only one
    // character into the paragraph.
    EXPECT_EQ(rig.view.textCursor().position(), rig.block(2).position() + 5);
}

// Offsets in the document. The anchor is the end that stays put and the position the end that
// moves, so an anchor behind the position is a selection made backwards.
struct SelectionRow
{
    const char *name;
    int anchor;
    int position;
    int expectedAnchor;
    int expectedPosition;
};

void PrintTo(const SelectionRow &row, std::ostream *os)
{
    *os << row.name;
}

class SelectionSnapping : public ::testing::TestWithParam<SelectionRow>
{
};

// On "  - [ ] Buy milk": indent end 2, prefix end 8.
TEST_P(SelectionSnapping, ASelectionFromInsideTheBoxTakesTheWholePrefix)
{
    const SelectionRow &row = GetParam();
    EditorRig rig;
    rig.load("  - [ ] Buy milk\n");
    QTextCursor c(&rig.doc());
    c.setPosition(row.anchor);
    // Keeping the anchor is what makes this a selection; a plain second move would take both ends
    // along.
    c.setPosition(row.position, QTextCursor::KeepAnchor);
    // Snapping shows in the view's own cursor, which is why the checks read it back from the view
    // and not from the local one.
    rig.view.setTextCursor(c);
    EXPECT_EQ(rig.view.textCursor().anchor(), row.expectedAnchor);
    EXPECT_EQ(rig.view.textCursor().position(), row.expectedPosition);
}

// An end strictly between 2 and 8 moves to 2 when the other end lies in the title: 5 to 11 becomes
// 2 to 11, and 11 to 5 becomes 11 to 2 with its direction kept. With both ends inside the prefix,
// as in 4 to 6, nothing moves.
const SelectionRow selectionRows[] = {
    { "fromTheBoxIntoTheTitle", 5, 11, 2, 11 },
    { "fromTheTitleBackIntoTheBox", 11, 5, 11, 2 },
    { "insideThePrefixOnlyStays", 4, 6, 4, 6 },
    { "fromTheIndentEndStays", 2, 11, 2, 11 },
    { "fromTheTitleStays", 9, 12, 9, 12 },
};

INSTANTIATE_TEST_SUITE_P(Rows, SelectionSnapping, ::testing::ValuesIn(selectionRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
