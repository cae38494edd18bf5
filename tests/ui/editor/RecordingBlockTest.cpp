// The recording block the editor writes and the recording box it hosts over the placeholder line.
#include "CaretText.h"
#include "support/TestEnv.h"

#include "ui/recording/CircleButton.h"
#include "ui/recording/RecordingBoxView.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// kReady and kStarted spell these digits out rather than building them from kToken, so the three
// constants have to change together.
const QString kToken = QStringLiteral("1765875000000");
// The heading in kStarted shows the time alone, as 09:05; the date does not appear in the text.
const QDateTime kStart(QDate(2026, 12, 16), QTime(9, 5));
// The ready block is one line. Starting turns it into the three lines of kStarted: heading, empty
// line, placeholder. Expected texts carry %1 where one of the two goes in.
const QString kReady = QStringLiteral("_Ready to record … {{transcript:1765875000000}}_");
const QString kStarted = QStringLiteral("### Recording 09:05\n\n_Recording … {{transcript:1765875000000}}_");

// Shows the editor in a real window, because the tests read the box's visibility and geometry, and
// Qt reports a child as visible only once its window is shown.
struct BoxRig : EditorRig
{
    BoxRig()
    {
        view.show();
        // The result is deliberately dropped: a window that is not exposed in time does not fail
        // the rig here, and the checks in the tests decide.
        [[maybe_unused]] const bool shown = QTest::qWaitForWindowExposed(&view);
    }
    // The last format the layout draws a character of a block with.
    static QColor drawnColour(const QTextBlock &b, int offset)
    {
        // Stays an invalid colour when no range sets a foreground at the offset. Its alpha() is
        // 255, so text without a colour of its own counts as opaque, not as hidden.
        QColor colour;
        // There is no early exit: ranges may overlap, and the last one that covers the offset
        // wins. A range from 3 with length 4 covers offsets 3 to 6.
        for (const auto &r : b.layout()->formats()) {
            if (offset >= r.start && offset < r.start + r.length
                && r.format.hasProperty(QTextFormat::ForegroundBrush))
                colour = r.format.foreground().color();
        }
        return colour;
    }
    QTextBlock blockHolding(const QString &needle)
    {
        // An index into the text serves as a document position, as a line break counts as one
        // character in both. The needle has to be in the text, since indexOf gives -1 otherwise.
        return doc().findBlock(int(view.currentText().indexOf(needle)));
    }
    // Lets the queued restyle after a hidden box run.
    void settle() { QTest::qWait(0); }
};

// ---- the ready block -----------------------------------------------------------------------------

struct ReadyRow
{
    const char *name;
    const char *before; // "|" is the caret
    // "%1" is filled with kReady and "|" is where the caret must end up.
    const char *after;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const ReadyRow &row, std::ostream *os)
{
    *os << row.name;
}

class ReadyBlock : public ::testing::TestWithParam<ReadyRow>
{
};

TEST_P(ReadyBlock, GoesInAtTheCaretWithTheBoxReady)
{
    const ReadyRow &row = GetParam();
    BoxRig rig;
    loadMarked(rig, QString::fromUtf8(row.before));
    rig.view.insertReadyRecordingBlock(kToken);

    EXPECT_EQ(marked(rig), QString::fromUtf8(row.after).arg(kReady));
    // An assertion rather than an expectation, because the lines below dereference the box.
    ASSERT_NE(rig.view.recordingBox(), nullptr);
    EXPECT_EQ(rig.view.recordingBoxToken(), kToken);
    EXPECT_EQ(rig.view.recordingBox()->phase(), RecordingBoxPhase::ready());
    EXPECT_TRUE(rig.view.recordingBox()->isVisible());
    // One undo takes the whole block back.
    rig.view.undo();
    // A copy that can be changed, since remove() edits in place. The caret mark is taken out
    // because only the text is compared after the undo, not the caret.
    QString before = QString::fromUtf8(row.before);
    EXPECT_EQ(rig.view.currentText(), before.remove(u'|'));
}

// The block needs a line to itself. An empty line, or one with blanks only, is used as it is;
// after text a blank line is put in between. The caret lands on the line below, in front of
// whatever followed it: "Agenda| today" leaves " today" there with its leading blank.
INSTANTIATE_TEST_SUITE_P(All, ReadyBlock,
    ::testing::Values(ReadyRow { "emptyNote", "|", "%1\n|" },
        ReadyRow { "emptyLineBetween", "Agenda\n|\nEnd", "Agenda\n%1\n|\nEnd" },
        ReadyRow { "afterBlanksOnly", " \t|", " \t%1\n|" },
        ReadyRow { "afterText", "Agenda|", "Agenda\n\n%1\n|" },
        ReadyRow { "midLine", "Agenda| today", "Agenda\n\n%1\n| today" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RecordingBlock, ReplacesTheSelection)
{
    BoxRig rig;
    rig.load(QStringLiteral("Agenda\nscratch\nEnd"));
    QTextCursor c(&rig.doc());
    // "Agenda\n" takes positions 0 to 6, so 7 to 14 selects "scratch" without its line break. With
    // the word gone the line is empty, and no blank line is added before the block.
    c.setPosition(7);
    c.setPosition(14, QTextCursor::KeepAnchor);
    rig.view.setTextCursor(c);
    rig.view.insertReadyRecordingBlock(kToken);
    EXPECT_EQ(marked(rig), QStringLiteral("Agenda\n%1\n|\nEnd").arg(kReady));
}

TEST(RecordingBlock, ARecordingWithoutBoxWritesTheHeadingAndPlaceholder)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Notes|"));
    rig.view.insertRecordingBlock(kToken, kStart);
    EXPECT_EQ(marked(rig), QStringLiteral("Notes\n\n%1\n|").arg(kStarted));
    EXPECT_EQ(rig.view.recordingBox(), nullptr);
    // Without a box there is no token either, although the text written does contain one.
    EXPECT_FALSE(rig.view.recordingBoxToken().has_value());
}

// ---- starting ----------------------------------------------------------------------------------

TEST(RecordingBlock, StartTurnsTheLineIntoHeadingAndPlaceholderAndUndoRestoresIt)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|\nEnd"));
    rig.view.insertReadyRecordingBlock(kToken);
    rig.view.markRecordingBoxStarted(kStart);

    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n%1\n\nEnd").arg(kStarted));
    ASSERT_NE(rig.view.recordingBox(), nullptr);
    EXPECT_EQ(rig.view.recordingBox()->phase(), RecordingBoxPhase::recording());
    // The box now sits over the placeholder, below the heading.
    const QTextBlock placeholder = rig.blockHolding(QStringLiteral("_Recording …"));
    // The anchor has to move with the placeholder. "Agenda\n" puts the ready line at 7; the
    // heading and the empty line add 19 + 2 characters, so the placeholder starts at 28.
    EXPECT_EQ(rig.view.recordingAnchorRange()->location, placeholder.position());

    rig.view.undo();
    // One undo takes back the start alone; the insertion before it is a step of its own and stays.
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n%1\n\nEnd").arg(kReady));
    // The waiting line still carries the token: the box stays.
    rig.settle();
    EXPECT_NE(rig.view.recordingBox(), nullptr);
}

TEST(RecordingBlock, StartWithoutBoxOrLineChangesNothing)
{
    BoxRig rig;
    rig.load(QStringLiteral("Agenda\n"));
    rig.view.markRecordingBoxStarted(kStart);
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n"));
    // An edit that left the text equal would still show up here as an undo step.
    EXPECT_FALSE(rig.view.canUndo());
}

// ---- the slot and the box's place ----------------------------------------------------------------

TEST(RecordingBlock, TheAnchorLineIsAnInvisibleSlotUnderTheBoxUntilTheBoxGoes)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    const QTextBlock slot = rig.blockHolding(kReady);
    EXPECT_EQ(slot.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // The slot's height is the box's 76 plus the 10 kept free above and below it.
    EXPECT_EQ(slot.blockFormat().lineHeight(), 96);
    EXPECT_EQ(BoxRig::drawnColour(slot, 3).alpha(), 0);

    // The box covers the slot, 10 inside it at the top and the bottom, from the text's left edge.
    RecordingBoxView *box = rig.view.recordingBox();
    QAbstractTextDocumentLayout *layout = rig.doc().documentLayout();
    const QRectF above = layout->blockBoundingRect(slot.previous());
    const QRectF below = layout->blockBoundingRect(slot.next());
    EXPECT_GE(box->y() - 10, above.bottom());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so 1 is added to get
    // the real lower edge before the gap of 10.
    EXPECT_LE(box->geometry().bottom() + 1 + 10, below.top());
    EXPECT_NEAR(box->x(), rig.view.cursorRect(QTextCursor(slot)).left(), 2.0);
    EXPECT_EQ(box->height(), 76);
    // The same margin is kept on the right as on the left, hence twice the box's x.
    EXPECT_NEAR(box->width(), rig.view.viewport()->width() - 2 * box->x(), 1.0);

    rig.view.hideRecordingBox();
    // The line's formats are put back by a queued call, so they can be checked only after the
    // event loop has run.
    rig.settle();
    const QTextBlock line2 = rig.blockHolding(kReady);
    EXPECT_NE(line2.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_NE(BoxRig::drawnColour(line2, 3).alpha(), 0);
    // Hiding changes no text.
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n%1\n").arg(kReady));
}

TEST(RecordingBlock, TheBoxIsAtLeast220Wide)
{
    BoxRig rig;
    rig.view.resize(240, 600);
    rig.load(QString());
    rig.view.insertReadyRecordingBlock(kToken);
    ASSERT_NE(rig.view.recordingBox(), nullptr);
    // In so narrow a view the minimum decides, not the rule of viewport width less two margins.
    EXPECT_EQ(rig.view.recordingBox()->width(), 220);
}

TEST(RecordingBlock, TheBoxFollowsItsLineWhenTextAboveGrows)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    const int y = rig.view.recordingBox()->y();
    rig.caretAt(0);
    rig.typeAtCaret(QStringLiteral("One\nTwo\nThree\n"));
    // Three lines go in above the box. Line height depends on the font, so the test asks for a
    // shift of more than 40 instead of an exact one.
    EXPECT_GT(rig.view.recordingBox()->y(), y + 40);
}

// ---- how the box goes ----------------------------------------------------------------------------

TEST(RecordingBlock, DeletingThePlaceholderLineHidesTheBox)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    const QTextBlock slot = rig.blockHolding(kReady);
    QTextCursor c(slot);
    // The selection ends before the line break, so an empty line remains. The box goes because its
    // token has left the text, not because the line has.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    rig.view.setTextCursor(c);
    rig.view.textCursor().removeSelectedText();

    // Checked before the event loop runs: the box must be gone as soon as the text is, and only
    // the restyling may come later.
    EXPECT_EQ(rig.view.recordingBox(), nullptr);
    EXPECT_FALSE(rig.view.recordingBoxToken().has_value());
    rig.settle();
}

TEST(RecordingBlock, AnotherNoteHidesTheBoxAndTheSameNoteReloadedKeepsIt)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    rig.note.flushSave();

    // The same note written again elsewhere, placeholder still in it.
    rig.load(QStringLiteral("Agenda, revised\n%1\n").arg(kReady));
    // The longer first line moves the placeholder from position 7 to 16, so the box is kept by its
    // token and not by its old position.
    EXPECT_NE(rig.view.recordingBox(), nullptr);

    const QString other = rig.folder.filePath(QStringLiteral("Other.md"));
    writeFile(other, "Other note\n");
    rig.note.open(other);
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Other note\n"));
    EXPECT_EQ(rig.view.recordingBox(), nullptr);
    rig.settle();
}

TEST(RecordingBlock, TheRemoveButtonDeletesOnlyThePlaceholderLine)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|End"));
    rig.view.insertReadyRecordingBlock(kToken);
    rig.view.markRecordingBoxStarted(kStart);
    // A box left over from a start that failed.
    rig.view.setRecordingBoxPhase(RecordingBoxPhase::ready());

    QTest::mouseClick(rig.view.recordingBox()->cancelButton(), Qt::LeftButton);
    // The placeholder goes together with its line break, so "End" moves up under the empty line
    // that follows the heading.
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n### Recording 09:05\n\nEnd"));
    EXPECT_EQ(rig.view.recordingBox(), nullptr);
    rig.settle();
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n%1\nEnd").arg(kStarted));
}

TEST(RecordingBlock, WithoutARecordingRoadTheOtherButtonsDoNothing)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    RecordingBoxView *box = rig.view.recordingBox();
    QTest::mouseClick(box->startButton(), Qt::LeftButton);
    // Set on the box itself, to put it in the phase in which pausing and stopping apply.
    box->setPhase(RecordingBoxPhase::recording());
    QTest::mouseClick(box->pauseButton(), Qt::LeftButton);
    QTest::mouseClick(box->stopButton(), Qt::LeftButton);
    EXPECT_EQ(rig.view.currentText(), QStringLiteral("Agenda\n%1\n").arg(kReady));
    // Compares with the earlier pointer: the same box must still be there, not a new one in its
    // place.
    EXPECT_EQ(rig.view.recordingBox(), box);
    EXPECT_EQ(box->phase(), RecordingBoxPhase::recording());
}

TEST(RecordingBlock, AClickOnThePanelLeavesTheCaret)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|"));
    rig.view.insertReadyRecordingBlock(kToken);
    rig.caretAt(2);
    RecordingBoxView *box = rig.view.recordingBox();
    // Qt hands a mouse event that a child widget ignores on to its parent, where a click would
    // move the caret. The middle of the box is clicked, and the caret must stay at 2.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_EQ(rig.view.textCursor().position(), 2);
}

TEST(RecordingBlock, RevealPutsTheCaretAtTheEndOfTheBoxLine)
{
    BoxRig rig;
    loadMarked(rig, QStringLiteral("Agenda\n|\nEnd"));
    rig.view.insertReadyRecordingBlock(kToken);
    rig.caretAt(0);
    EXPECT_TRUE(rig.view.revealRecordingBoxLine());
    EXPECT_EQ(marked(rig), QStringLiteral("Agenda\n%1|\n\nEnd").arg(kReady));
    rig.view.hideRecordingBox();
    // The ready line is still in the text, but without a box there is nothing to reveal.
    EXPECT_FALSE(rig.view.revealRecordingBoxLine());
    rig.settle();
}

} // namespace
