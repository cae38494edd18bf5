// Return and Tab on tasks, lists and transcripts, as rows of (text and caret before, key, text
// and caret after), with real key events.
#include "CaretText.h"
#include "support/TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;
using mirvo::test::readFile;

namespace {

struct KeyRow
{
    const char *name;
    // A bar marks the caret here and in the text expected after the key; it is not part of the
    // note.
    const char *before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *after;
};

void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class ListKeys : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(ListKeys, ContinueEndAndIndentTheLine)
{
    const KeyRow &row = GetParam();
    EditorRig rig;
    loadMarked(rig, QString::fromUtf8(row.before));
    QTest::keyClick(&rig.view, row.key, row.modifiers);
    EXPECT_EQ(marked(rig), QString::fromUtf8(row.after));
    // What would be saved must equal what the editor shows. A key that changes nothing, such as
    // Shift+Tab on an unindented line, can leave no pending content, and then the file's content
    // is compared.
    EXPECT_EQ(rig.note.pendingContent().value_or(rig.note.fileContent()), rig.view.currentText());
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// Tab adds the marker width of the item above: "1. " gives three blanks, "10. " four, and a deeper
// line in between is passed over. Below a bullet or a blank line it is two. 9223372036854775807 is
// the largest signed 64-bit number, so counting on would overflow and the number is repeated
// instead. With the caret at column 1 of a two-blank indent, Shift+Tab takes both blanks and the
// caret stops at column 0 rather than slipping to the line above.
const KeyRow keyRows[] = {
    // Return on task lines.
    { "taskContinues", "- [ ] Buy milk|", Qt::Key_Return, none, "- [ ] Buy milk\n- [ ] |" },
    { "doneStarTaskContinuesOpenWithDash", "  * [x] done|", Qt::Key_Return, none, "  * [x] done\n  - [ ] |" },
    { "emptyTaskEndsTheList", "a\n- [ ] |", Qt::Key_Return, none, "a\n|" },
    { "taskTitleSplits", "- [ ] Buy| milk", Qt::Key_Return, none, "- [ ] Buy\n- [ ] | milk" },
    { "lineStartBelowATaskTakesTheTask", "- [ ] a\n|b", Qt::Key_Return, none, "- [ ] a\n\n- [ ] |b" },
    { "keypadEnterIsReturn", "- [ ] a|", Qt::Key_Enter, Qt::KeypadModifier, "- [ ] a\n- [ ] |" },

    // Return on list lines.
    { "numberCountsOn", "3. item|", Qt::Key_Return, none, "3. item\n4. |" },
    { "nineIsFollowedByTen", "9. x|", Qt::Key_Return, none, "9. x\n10. |" },
    { "largestNumberRepeats", "9223372036854775807. x|", Qt::Key_Return, none,
        "9223372036854775807. x\n9223372036854775807. |" },
    { "numberTooLongRepeats", "99999999999999999999. x|", Qt::Key_Return, none,
        "99999999999999999999. x\n99999999999999999999. |" },
    { "plusBulletRepeats", "+ a|", Qt::Key_Return, none, "+ a\n+ |" },
    { "itemGetsOneBlank", "  -   a|", Qt::Key_Return, none, "  -   a\n  - |" },
    { "emptyItemEndsTheList", "x\n- |", Qt::Key_Return, none, "x\n|" },
    { "numberWithoutBlankIsNoList", "7.|", Qt::Key_Return, none, "7.\n|" },
    { "plainLineBreaks", "plain|", Qt::Key_Return, none, "plain\n|" },
    { "shiftReturnIsAPlainLineEnd", "- [ ] a|", Qt::Key_Return, shift, "- [ ] a\n|" },

    // Tab and Shift+Tab.
    { "tabBelowNumberedItemTakesItsWidth", "1. a\n- b|", Qt::Key_Tab, none, "1. a\n   - b|" },
    { "tabBelowBulletTakesTwo", "- a\n- b|", Qt::Key_Tab, none, "- a\n  - b|" },
    { "tabBelowBlankLineTakesTwo", "1. a\n\n- b|", Qt::Key_Tab, none, "1. a\n\n  - b|" },
    { "tabPassesOverDeeperLines", "10. a\n    - x\n- b|", Qt::Key_Tab, none, "10. a\n    - x\n    - b|" },
    { "tabOnATaskLine", "- [ ] a\n- [ ] |b", Qt::Key_Tab, none, "- [ ] a\n  - [ ] |b" },
    { "shiftTabTakesTheUnit", "- a\n  - b|", Qt::Key_Backtab, shift, "- a\n- b|" },
    { "shiftTabUnindentedDoesNothing", "- b|", Qt::Key_Backtab, shift, "- b|" },
    { "shiftTabTakesOnlyALeadingTab", "- a\n\t  - b|", Qt::Key_Backtab, shift, "- a\n  - b|" },
    { "caretInTheIndentStaysOnItsLine", "- a\n | - b", Qt::Key_Backtab, shift, "- a\n|- b" },
    { "tabOnAPlainLineIsATab", "plain|", Qt::Key_Tab, none, "plain\t|" },
};

INSTANTIATE_TEST_SUITE_P(Rows, ListKeys, ::testing::ValuesIn(keyRows),
    [](const auto &row) { return std::string(row.param.name); });

// Return here inserts a line break and a new "- [ ] " marker; a single undo has to take back both.
TEST(ListKeysUndo, ReturnOnATaskIsOneStep)
{
    EditorRig rig;
    loadMarked(rig, "- [ ] a|");
    QTest::keyClick(&rig.view, Qt::Key_Return);
    rig.view.undo();
    EXPECT_EQ(marked(rig), "- [ ] a|");
}

TEST(ListKeysSelection, TabIndentsEverySelectedLineAndKeepsTheCaretBesideItsCharacter)
{
    EditorRig rig;
    rig.load("- a\n- b\n- c\n- d\n");
    QTextCursor c(&rig.doc());
    // Position 5 is behind the dash of "- b" and 13 behind the dash of "- d", so the selection
    // touches three lines but covers neither the first nor the last of them wholly.
    c.setPosition(5);
    c.setPosition(13, QTextCursor::KeepAnchor);
    rig.view.setTextCursor(c);
    QTest::keyClick(&rig.view, Qt::Key_Tab);
    // Two blanks go in before the caret's character, so the mark moves from 5 to 7. The line "- a"
    // lies outside the selection and stays as it is.
    EXPECT_EQ(marked(rig), "- a\n  -| b\n  - c\n  - d\n");
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), "- a\n- b\n- c\n- d\n") << "one undo takes back the whole indent";
}

// Return pressed again and again, with text typed in between, as a person writes: the saved
// note, with live rendering on and off. Steps: "⏎" Return, "⌤" the keypad's Enter, "⇧" Shift+Return,
// "⇥" Tab; any other character is typed.
struct SequenceRow
{
    const char *name;
    const char *before;
    const char *steps;
    const char *saved;
};

void PrintTo(const SequenceRow &row, std::ostream *os)
{
    *os << row.name;
}

// The bool is the liveRender option, so each row runs once with it off and once with it on.
class ReturnSequence : public ::testing::TestWithParam<std::tuple<SequenceRow, bool>>
{
};

TEST_P(ReturnSequence, EveryReturnIsInTheSavedNote)
{
    const auto &[row, liveRender] = GetParam();
    EditorRig rig;
    // Set before the note is loaded, so the load already runs in the chosen mode.
    rig.options.liveRender = liveRender;
    loadMarked(rig, QString::fromUtf8(row.before));
    // Each step is one UTF-16 unit, which is enough for the four key signs and the letters typed;
    // a character outside the basic plane would be split in two.
    for (const QChar step : QString::fromUtf8(row.steps)) {
        if (step == u'⏎')
            QTest::keyClick(&rig.view, Qt::Key_Return);
        else if (step == u'⌤')
            QTest::keyClick(&rig.view, Qt::Key_Enter, Qt::KeypadModifier);
        else if (step == u'⇧')
            QTest::keyClick(&rig.view, Qt::Key_Return, Qt::ShiftModifier);
        else if (step == u'⇥')
            QTest::keyClick(&rig.view, Qt::Key_Tab);
        else
            QTest::keyClicks(&rig.view, QString(step));
    }
    // Writes the pending text out, since the check below reads the file itself and not the editor.
    ASSERT_TRUE(rig.note.flushSave());
    EXPECT_EQ(QString::fromUtf8(readFile(*rig.note.openedFile())), QString::fromUtf8(row.saved));
}

// In anEndedListStaysEnded the first Return opens a new item, Tab indents it and the word is
// typed. Of the next three Returns the first opens another empty item, the second removes it and
// leaves an empty line, and the third is a plain line break. The y therefore lands below one blank
// line and no marker comes back.
const SequenceRow sequenceRows[] = {
    { "emptyLineBetweenParagraphs", "# Leer\n\naaa\n|\nbbb", "⏎y", "# Leer\n\naaa\n\ny\nbbb" },
    { "twiceAtTheEndOfAParagraph", "hello world|", "⏎⏎y", "hello world\n\ny" },
    { "twiceWithTheKeypadEnter", "hello world|", "⌤⌤y", "hello world\n\ny" },
    { "twiceBelowAHeading", "# Titel|", "⏎⏎y", "# Titel\n\ny" },
    { "shiftReturnOnAnEmptyLine", "aaa\n|\nbbb", "⇧y", "aaa\n\ny\nbbb" },
    { "anEndedListStaysEnded", "- Punkt|", "⏎⇥Unterpunkt⏎⏎⏎y", "- Punkt\n  - Unterpunkt\n\ny" },
    { "anEndedTaskListStaysEnded", "- [ ] eins|", "⏎⏎⏎y", "- [ ] eins\n\ny" },
    { "emptyLineBelowANumberedItem", "1. eins\n|", "⏎y", "1. eins\n\ny" },
    { "aListStillContinues", "- Punkt|", "⏎zwei", "- Punkt\n- zwei" },
};

INSTANTIATE_TEST_SUITE_P(Rows, ReturnSequence,
    ::testing::Combine(::testing::ValuesIn(sequenceRows), ::testing::Bool()), [](const auto &row) {
        // Each row occurs twice, so the suffix is needed to keep the test names apart.
        return std::string(std::get<0>(row.param).name) + (std::get<1>(row.param) ? "_live" : "_plain");
    });

// A transcript box closed by its end marker, and one without it.
struct BoxRow
{
    const char *name;
    const char *before;
    const char *after;
};

void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.name;
}

class TranscriptBoxReturn : public ::testing::TestWithParam<BoxRow>
{
};

TEST_P(TranscriptBoxReturn, LeavesTheBoxAfterItsLastWord)
{
    const BoxRow &row = GetParam();
    EditorRig rig;
    // The caret placed in the body unfolds the section.
    loadMarked(rig, QString::fromUtf8(row.before));
    QTest::keyClick(&rig.view, Qt::Key_Return);
    EXPECT_EQ(marked(rig), QString::fromUtf8(row.after));
}

// At the last word Return puts the caret on a new line below the end marker. Where the box has no
// marker yet, one is added to the end of the last line, and the two blank lines that closed the
// box stay. Inside a word, or on a heading with no body, Return only breaks the line.
const BoxRow boxRows[] = {
    { "closedBoxMovesBelow", "x\n## Transcript\nA: hi\nB: ho| <!-- /transkript -->\nafter\n",
        "x\n## Transcript\nA: hi\nB: ho <!-- /transkript -->\n|\nafter\n" },
    { "openBoxGetsItsEndMarker", "x\n## Transcript\nA: hi\nB: ho|\n\n\nafter\n",
        "x\n## Transcript\nA: hi\nB: ho <!-- /transkript -->\n|\n\n\nafter\n" },
    { "middleOfTheTranscriptIsALineBreak", "x\n## Transcript\nA: h|i\nB: ho\n",
        "x\n## Transcript\nA: h\n|i\nB: ho\n" },
    { "headingAloneIsALineBreak", "x\n## Transcript|\n", "x\n## Transcript\n|\n" },
};

INSTANTIATE_TEST_SUITE_P(Rows, TranscriptBoxReturn, ::testing::ValuesIn(boxRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
