// Switching between open notes in the editor pane over a real vault: each tab keeps its own
// document, so the note taken back shows the caret, scroll position, unfolded transcripts and
// undo history it was left with, in the looks a fresh open gives it; a note changed on disk in
// the background comes back with the new text, and a closed tab's document goes.
#include "../UiRig.h"

#include "core/appstate/OpenNote.h"
#include "ui/editor/input/EditorHits.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/editor/view/FindBar.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::UiRig;

namespace {

// A note long enough to scroll, with the constructs whose looks come from the styler: headings,
// tasks with a date chip, inline markup, a table, a code block and a transcript at the end.
QByteArray longNote(const char *title)
{
    QByteArray text = QByteArray("# ") + title + "\n\n";
    // Each part is four lines, after the title and a blank line. Part i so starts at block 2 + 4 *
    // i, which is what the block numbers in the tests count on.
    for (int i = 0; i < 60; ++i) {
        text += "## Part " + QByteArray::number(i) + "\n";
        text += "Some **bold** and *italic* text with `code` and a [[Link]].\n";
        // 1 + i % 9 stays within 1 to 9, so the "0" before it always makes a valid two-digit day:
        // i = 8 gives 09, i = 9 gives 01 again.
        text += "- [ ] Task " + QByteArray::number(i) + " > 2030-01-0" + QByteArray::number(1 + i % 9)
            + " 10:00-11:00\n";
        text += "- [x] Done " + QByteArray::number(i) + "\n";
    }
    text += "| a | b |\n|---|---|\n| 1 | 2 |\n\n```\ncode\n```\n\n";
    // The transcript stands near the end, with its closing marker, a blank line and one more line
    // after it; the first test counts back from the end to reach it.
    text += "## Transkript\nSpeaker 1: hello\nSpeaker 2: hi\n<!-- /transkript -->\n\nlast line\n";
    return text;
}

// The pane of a started state, shown at a fixed size, and the one editor it holds.
struct SwitchRig
{
    // Declared before the pane, so the state outlives the pane that uses its ports.
    UiRig rig;
    QString first;
    QString second;
    std::unique_ptr<EditorPane> pane;
    // Not owned: the shared host gives it out. The same pointer serves all tabs, so only the
    // document in it changes on a switch.
    CheckboxTextView *view = nullptr;

    SwitchRig()
    {
        first = rig.put("Journal.md", longNote("Journal"));
        second = rig.put("Minutes.md", longNote("Minutes"));
        AppState &state = rig.start();
        pane = std::make_unique<EditorPane>(notePanePortsOf(state));
        pane->resize(900, 700);
        pane->show();
        view = EditorHost::shared().view(editorPortsOf(state));
        open(first);
        // Both tabs exist after this and the second note is the one shown, which is why the tests
        // begin by opening the first again.
        open(second);
    }
    OpenNote &note() { return rig.state->note(); }
    void open(const QString &file)
    {
        note().open(file);
        // Lets work that was posted while opening run before a test looks at the editor.
        QCoreApplication::processEvents();
    }
    // Blocks are counted from 0. The new cursor stands at the start of the block and has no
    // selection.
    void caretAt(int blockNumber)
    {
        QTextCursor c(view->document()->findBlockByNumber(blockNumber));
        view->setTextCursor(c);
    }
};

// What the styler left on a block: its paragraph values and the looks of its characters.
struct BlockLooks
{
    QTextBlockFormat block;
    QList<QTextLayout::FormatRange> chars;
    bool visible = true;
    bool operator==(const BlockLooks &o) const
    {
        // The sizes are compared first, so the loop below can use one index for both lists.
        if (block != o.block || visible != o.visible || chars.size() != o.chars.size())
            return false;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (chars[i].start != o.chars[i].start || chars[i].length != o.chars[i].length
                || chars[i].format != o.chars[i].format)
                return false;
        }
        return true;
    }
};

QList<BlockLooks> looksOf(const QTextDocument &doc)
{
    QList<BlockLooks> out;
    // The character looks are read from the layout, where a styler puts its formats without
    // touching the text's own. isVisible() is false for blocks folded away.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append({ b.blockFormat(), b.layout()->formats(), b.isVisible() });
    return out;
}

void expectSameLooks(const QList<BlockLooks> &actual, const QList<BlockLooks> &expected)
{
    // An ASSERT, because the loop indexes both lists with the length of one.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i]) << "block " << i;
}

TEST(NoteTabSwitch, TheTabTakenBackKeepsCaretScrollAndUnfoldedTranscripts)
{
    SwitchRig s;
    s.open(s.first);
    const int sections = int(s.view->transcriptSections().size());
    ASSERT_EQ(sections, 1);
    s.view->setExpandedTranscripts({ 0 });
    // Block 150 is the heading of part 37 (2 + 4 * 37), far below the first screen.
    s.caretAt(150);
    // Set after the caret, as placing the caret may scroll the view. The middle is neither end, so
    // a position reset to the top or bottom cannot pass for a kept one.
    s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum() / 2);
    const int caret = s.view->textCursor().position();
    const int scroll = s.view->verticalScrollBar()->value();
    // If the note did not scroll, the comparison after the switch would hold with nothing kept.
    ASSERT_GT(scroll, 0);

    s.open(s.second);
    EXPECT_TRUE(s.view->expandedTranscripts().isEmpty()) << "the other note starts folded";
    // The second note gets a caret and scroll position of its own, so values carried over from it
    // would be noticed.
    s.caretAt(3);
    s.view->verticalScrollBar()->setValue(0);

    // Read after everything done in the second note, so only the switch back is counted.
    const int restyles = s.view->restyleCount();
    s.open(s.first);
    EXPECT_EQ(s.view->restyleCount(), restyles) << "an unchanged note is not styled again";
    EXPECT_EQ(s.view->textCursor().position(), caret);
    EXPECT_EQ(s.view->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(s.view->expandedTranscripts(), QSet<int>({ 0 }));
    // Counted from the end: the empty block after the last line break, "last line", the blank
    // line, the closing marker, then "Speaker 2: hi". Its visibility shows that the transcript is
    // really unfolded and not just listed as such.
    const QTextBlock body = s.view->document()->findBlockByNumber(s.view->document()->blockCount() - 5);
    EXPECT_TRUE(body.isVisible()) << body.text().toStdString();
}

TEST(NoteTabSwitch, UndoInANoteTakesBackItsOwnEditsOnly)
{
    SwitchRig s;
    s.open(s.first);
    const QString firstText = s.view->currentText();
    // Block 2 is the heading of part 0, in both notes.
    s.caretAt(2);
    s.view->textCursor().insertText(QStringLiteral("first edit "));
    s.open(s.second);
    const QString secondText = s.view->currentText();
    s.caretAt(2);
    s.view->textCursor().insertText(QStringLiteral("second edit "));
    const QString secondEdited = s.view->currentText();
    ASSERT_NE(secondEdited, secondText);

    s.open(s.first);
    ASSERT_TRUE(s.view->canUndo());
    s.view->undo();
    EXPECT_EQ(s.view->currentText(), firstText);
    EXPECT_FALSE(s.view->canUndo()) << "the other note's edit is not in this history";
    // One undo too many on an empty history must change nothing, neither here nor in the other
    // note, which is checked next.
    s.view->undo();
    EXPECT_EQ(s.view->currentText(), firstText);

    s.open(s.second);
    // Undoing in the first note has left the second note's edit in place, and it can still be
    // taken back on its own.
    EXPECT_EQ(s.view->currentText(), secondEdited);
    ASSERT_TRUE(s.view->canUndo());
    s.view->undo();
    EXPECT_EQ(s.view->currentText(), secondText);
    EXPECT_FALSE(s.view->canUndo());
}

TEST(NoteTabSwitch, ANoteChangedOnDiskInTheBackgroundComesBackWithTheNewTextAndLooks)
{
    SwitchRig s;
    s.open(s.first);
    s.caretAt(0);
    // Gives the background tab an edit and an undo step, both of which the load from disk has to
    // replace.
    s.view->textCursor().insertText(QStringLiteral("typed "));
    s.open(s.second);
    QByteArray changed = longNote("Journal");
    // The line break in the pattern keeps it to part 7 alone. The added line is a task with a
    // date, so the new text needs styling of its own.
    changed.replace("## Part 7\n", "## Part 7\n- [ ] Written elsewhere > 2030-02-02\n");
    mirvo::test::writeFile(s.first, changed);

    s.open(s.first);
    EXPECT_EQ(s.view->currentText(), QString::fromUtf8(changed));
    EXPECT_FALSE(s.view->canUndo()) << "a load is no edit";
    s.caretAt(0);

    // A second editor that has never shown another note serves as the measure for the looks.
    CheckboxTextView fresh;
    // The same size, so looks that depend on the width cannot differ for that reason.
    fresh.resize(s.view->size());
    fresh.loadNote(QString::fromUtf8(changed));
    // Both as they end once the lines below the first screen are styled too.
    fresh.finishStyling();
    s.view->finishStyling();
    expectSameLooks(looksOf(*s.view->document()), looksOf(*fresh.document()));
}

TEST(NoteTabSwitch, TheNoteTakenBackLooksAsAFreshOpen)
{
    SwitchRig s;
    s.open(s.first);
    s.caretAt(0);
    s.open(s.second);
    s.caretAt(40);
    // The edit restyles the second note while the first is in the background; none of it may show
    // in the first note's looks.
    s.view->textCursor().insertText(QStringLiteral("**more** "));
    s.open(s.first);

    CheckboxTextView fresh;
    fresh.resize(s.view->size());
    fresh.loadNote(QString::fromUtf8(longNote("Journal")));
    fresh.finishStyling();
    s.view->finishStyling();
    expectSameLooks(looksOf(*s.view->document()), looksOf(*fresh.document()));
}

TEST(NoteTabSwitch, ClosingATabFreesItsDocument)
{
    SwitchRig s;
    s.open(s.first);
    // A QPointer turns null when its object is deleted, so it can tell that the document is gone
    // without touching it.
    const QPointer<QTextDocument> firstDoc = s.view->document();
    s.open(s.second);
    const QPointer<QTextDocument> secondDoc = s.view->document();
    // The document must still live while its tab is merely in the background; otherwise the null
    // below would prove nothing about closing.
    ASSERT_TRUE(firstDoc);

    s.note().closeTab(s.first);
    EXPECT_FALSE(firstDoc) << "the closed tab's document is gone";
    // Closing a background tab leaves the note shown as it was.
    EXPECT_EQ(s.view->currentText(), QString::fromUtf8(longNote("Minutes")));

    // The shown note's tab, closed last, leaves the editor empty with a document of its own.
    s.note().closeTab(s.second);
    ASSERT_TRUE(s.view->document());
    EXPECT_TRUE(s.view->document()->isEmpty());
    EXPECT_TRUE(s.view->isReadOnly());
}

TEST(NoteTabSwitch, TheOpenFindBarFollowsTheNoteTaken)
{
    SwitchRig s;
    s.open(s.first);
    s.view->performFindPanelAction(1);
    FindBar *bar = s.view->findBar();
    ASSERT_TRUE(bar);
    bar->findChild<QLineEdit *>(QStringLiteral("findField"))->setText(QStringLiteral("Journal"));
    // The word stands only in the title, so the first note has one match and the second has none.
    EXPECT_EQ(bar->matchCount(), 1);

    s.open(s.second);
    EXPECT_EQ(bar->matchCount(), 0) << "the matches are the shown note's";
    s.caretAt(2);
    s.view->textCursor().insertText(QStringLiteral("Journal "));
    EXPECT_EQ(bar->matchCount(), 1) << "and follow its edits";
    s.open(s.first);
    // The first note's own single match again: a count that still held the second note's would be
    // 2.
    EXPECT_EQ(bar->matchCount(), 1);
}

// The pointer resting on one spot while the tab bar shows another note: its shape tells what a
// click would do in the note shown, not in the note left.
TEST(NoteTabSwitch, ThePointerShowsTheClickablePartsOfTheNoteTaken)
{
    UiRig rig;
    const QString boxes = rig.put("Boxes.md", "# Boxes\n- [ ] Report\n- [ ] Call\n- [ ] Write\n");
    const QString plain
        = rig.put("Plain.md", "# Plain\nplain words here\nmore words here\n## Transkript\nSpeaker 1: hi\n");
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    pane.resize(900, 700);
    pane.show();
    NoteTabBar bar(notePanePortsOf(state));
    // The bar's full height is the strip plus its outer margins, so that tabRect() lies inside the
    // widget that gets the clicks.
    bar.resize(900, NoteTabBar::kBarHeight + NoteTabBar::kOuterTop + NoteTabBar::kOuterBottom);
    bar.show();
    CheckboxTextView *view = EditorHost::shared().view(editorPortsOf(state));
    state.note().open(boxes);
    state.note().open(plain);
    // Both notes now have a tab, and the one with the boxes is shown.
    state.note().open(boxes);
    QCoreApplication::processEvents();
    QWidget *viewport = view->viewport();
    // Sends the move straight to the viewport, without a real pointer, and returns the shape it
    // leaves there. The same point can so be tried again after each switch.
    const auto hover = [viewport](QPointF at) {
        QMouseEvent e(
            QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
        return viewport->cursor().shape();
    };
    const QList<QRectF> boxRects = view->hits().currentHandRects();
    ASSERT_EQ(boxRects.size(), 3);
    // The middle box belongs to "- [ ] Call", the third line. The third line of the other note is
    // "more words here", so the same spot meets plain text there.
    const QPointF onBox = boxRects[1].center();
    ASSERT_EQ(hover(onBox), Qt::PointingHandCursor);

    // Switched by a click on the tab, the way a user does it, and not through open().
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(plain).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->currentText().startsWith(QStringLiteral("# Plain")));
    EXPECT_EQ(hover(onBox), Qt::IBeamCursor) << "plain text lies there now";
    // The plain note has one transcript and so one fold zone. The hand over it shows that the
    // clickable parts are the new note's, and not merely that the old ones are gone.
    const auto zones = view->hits().transcriptFoldZones();
    ASSERT_EQ(zones.size(), 1);
    EXPECT_EQ(hover(zones.first().zone.center()), Qt::PointingHandCursor) << "the fold zone";

    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(boxes).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->currentText().startsWith(QStringLiteral("# Boxes")));
    EXPECT_EQ(hover(onBox), Qt::PointingHandCursor) << "the box again";
}

} // namespace
