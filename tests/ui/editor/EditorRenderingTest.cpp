/*
 * Loads small notes into an EditorRig, moves the caret or sends keys, and then reads what styling
 * left behind: line layouts, block decor, restyle counts, block visibility and undo state. The
 * measuring tests show the view, place the caret and process events before they read geometry,
 * because the caret line is drawn differently from the rest and positions need a finished layout.
 * The folding tests share one note with a transcript and check that hiding its body changes
 * neither the text nor the undo history. Blocks are counted from 0, and offsets are relative to
 * their block.
 */
#include "EditorRig.h"
#include "ui/editor/StylerFonts.h"

#include "ui/editor/BlockGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

// The offset counts from the block's start, and the x is relative to the block's layout.
// Subtracting two results gives a width only while both offsets sit on the same visual line, so
// the notes measured here use short lines.
double xAt(const QTextBlock &b, int offset)
{
    return b.layout()->lineForTextPosition(offset).cursorToX(offset);
}

// Returns the first run of the kind, or null when the block has no decor or no such run. The
// pointer leads into the decor's own list, so use it before anything restyles the block.
const DecorRun *runOf(const QTextBlock &b, DecorRun::Kind kind)
{
    const BlockDecor *d = EditorRig::decor(b);
    if (!d)
        return nullptr;
    for (const DecorRun &r : d->runs) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

TEST(EditorRendering, HiddenMarkupIsPracticallyZeroWideAndKeepsTheLineHeight)
{
    EditorRig rig;
    rig.load("## Heading\nsome **bold** text\n\nend");
    rig.view.show();
    // The document's character count includes the final paragraph separator, so count - 1 is the
    // last valid cursor position. It lies in "end", which leaves the heading and the bold line off
    // the caret line.
    rig.caretAt(rig.doc().characterCount() - 1);
    QCoreApplication::processEvents();

    const QTextBlock heading = rig.block(0);
    ASSERT_TRUE(EditorRig::hiddenAt(heading, 0));
    // Hidden characters keep a tiny letter spacing above zero, so the three characters at offsets
    // 0 to 2 are checked against half a pixel and not against exactly 0.
    EXPECT_LT(xAt(heading, 3) - xAt(heading, 0), 0.5) << "\"## \" takes no room";
    const QTextBlock bold = rig.block(1);
    // "some " fills offsets 0 to 4, so the opening "**" sits at 5 and 6 and its width is x(7) -
    // x(5).
    EXPECT_LT(xAt(bold, 7) - xAt(bold, 5), 0.5) << "\"**\" takes no room";
    const double hiddenHeight = bold.layout()->lineAt(0).height();

    // On the caret line the markup shows, at the same line height.
    rig.caretAt(bold.position() + 2);
    EXPECT_FALSE(EditorRig::hiddenAt(rig.block(1), 5));
    EXPECT_GT(xAt(rig.block(1), 7) - xAt(rig.block(1), 5), 5);
    EXPECT_DOUBLE_EQ(rig.block(1).layout()->lineAt(0).height(), hiddenHeight);
    EXPECT_TRUE(EditorRig::hiddenAt(rig.block(0), 0)) << "the heading is off the caret line";
}

TEST(EditorRendering, WithLiveRenderingOffMovingTheCaretRestylesNothing)
{
    EditorRig rig;
    // The view gets its options through a callback that returns this field, so it is set before
    // the load that first styles the note.
    rig.options.liveRender = false;
    rig.load("## Heading\nline\nmore\n");
    // Counted after the load, so that styling done while loading does not enter the comparison.
    const int before = rig.view.restyleCount();
    rig.caretAt(rig.block(1).position());
    rig.caretAt(rig.block(2).position());
    EXPECT_EQ(rig.view.restyleCount(), before);
    EXPECT_FALSE(EditorRig::hiddenAt(rig.block(0), 0)) << "no caret line: markup stays visible";
}

TEST(EditorRendering, CaretMovesRestyleTheOldAndNewLinesOnceWhenTheyTouch)
{
    EditorRig rig;
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    rig.load(text);
    rig.caretAt(rig.block(3).position());
    int before = rig.view.restyleCount();
    // Blocks 3 and 4 touch, so one restyle covers the line left and the line entered. Blocks 4 and
    // 30 below lie apart and take one each.
    rig.caretAt(rig.block(4).position());
    EXPECT_EQ(rig.view.restyleCount() - before, 1);
    before = rig.view.restyleCount();
    rig.caretAt(rig.block(30).position());
    EXPECT_EQ(rig.view.restyleCount() - before, 2);
    EXPECT_FALSE(rig.note.pendingContent()) << "restyling is no edit";
    EXPECT_FALSE(rig.view.canUndo());
}

// Turns a position into a caret rectangle, and the middle of that rectangle back into a position.
// With the caret at 0 the title shows its markup while the lines below are drawn with theirs
// hidden or substituted.
TEST(EditorRendering, CaretPositionsSurviveAHitTestRoundTrip)
{
    EditorRig rig;
    rig.load("# Title\n\nPlain words with **bold** and *italic* text.\n- [ ] Task line >2026-12-15\n| a | b "
             "|\n| - | - |\n");
    rig.view.show();
    rig.caretAt(0);
    QCoreApplication::processEvents();
    int checked = 0;
    for (QTextBlock b = rig.doc().begin(); b.isValid(); b = b.next()) {
        // A block's length counts its separator, so this runs over the inner positions and leaves
        // out both the start and the end of the text. "# Title" has length 8 and gives offsets 1
        // to 6.
        for (int off = 1; off < b.length() - 1; ++off) {
            // Positions between two hidden or substituted characters share their place with
            // their neighbours; the round trip holds for the others.
            if (!EditorRig::drawnAsStored(b, off - 1) || !EditorRig::drawnAsStored(b, off))
                continue;
            QTextCursor c(&rig.doc());
            c.setPosition(b.position() + off);
            const QPoint center = rig.view.cursorRect(c).center();
            EXPECT_EQ(rig.view.cursorForPosition(center).position(), b.position() + off)
                << "at " << b.position() + off << " in " << b.text().toStdString();
            ++checked;
        }
    }
    // Guards against an empty pass: if nearly every position were skipped above, the loop would
    // succeed without having tested anything.
    EXPECT_GT(checked, 40);
}

TEST(EditorRendering, ChipIsAsWideAsItsLabelAndStatusSymbolsArePainted)
{
    EditorRig rig;
    rig.load("- [/] Draft the offer >2026-12-15\n\nend");
    rig.view.show();
    rig.caretAt(rig.doc().characterCount() - 1);
    QCoreApplication::processEvents();
    const QTextBlock task = rig.block(0);
    const DecorRun *chip = runOf(task, DecorRun::chip);
    ASSERT_TRUE(chip);
    QString label;
    QString status;
    // A chip was found, so the block has decor and the pointer needs no null check.
    const BlockDecor *d = EditorRig::decor(task);
    // Symbol runs carry the text painted in place of stored characters. Those starting before the
    // chip belong to the status box, and those from the chip's start on are joined in list order
    // to form its label.
    for (const DecorRun &r : d->runs) {
        if (r.kind != DecorRun::symbols)
            continue;
        (r.start < chip->start ? status : label) += r.text;
    }
    EXPECT_EQ(status, QString(QChar(0x25D0)));
    ASSERT_FALSE(label.isEmpty());
    const QList<QRectF> rects = BlockGeometry::runRects(task, chip->start, chip->length);
    // A chip that wrapped would give more than one rectangle, and its first width could not be
    // compared with the whole label.
    ASSERT_EQ(rects.size(), 1);
    const double labelWidth = QFontMetricsF(StylerFonts::baseFont()).horizontalAdvance(label);
    EXPECT_NEAR(rects.first().width(), labelWidth, 1.0) << label.toStdString();
}

// ---- folding -----------------------------------------------------------------------------------

const char *const kTranscriptNote
    = "# Meeting\n## Transkript\nSpeaker 1: hello\nSpeaker 2: hi\n\n\n## Later\nlast\n";

// Blocks 2 and 3 are the transcript's body, between its heading in block 1 and the next heading in
// block 6. Typing happens before the fold is toggled, so a toggle that left an undo step would be
// what the single undo below takes back.
TEST(EditorFolding, FoldedTranscriptHidesWholeLinesWithoutUndoSteps)
{
    EditorRig rig;
    rig.load(kTranscriptNote);
    EXPECT_TRUE(rig.block(1).isVisible()) << "the heading stays";
    EXPECT_FALSE(rig.block(2).isVisible());
    EXPECT_FALSE(rig.block(3).isVisible());
    EXPECT_TRUE(rig.block(6).isVisible());
    EXPECT_EQ(rig.view.transcriptSections().size(), 1);

    rig.caretAt(rig.block(7).position() + 4);
    QTest::keyClicks(&rig.view, "!");
    // The set holds section indexes, and 0 is the note's one transcript. An empty set folds it
    // again.
    rig.view.setExpandedTranscripts({ 0 });
    EXPECT_TRUE(rig.block(2).isVisible());
    rig.view.setExpandedTranscripts({});
    EXPECT_FALSE(rig.block(2).isVisible());
    EXPECT_EQ(rig.note.pendingContent(), rig.view.currentText()) << "folding is no edit";
    // Folding and unfolding left no steps of their own: one undo takes back the typing.
    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), kTranscriptNote);
    EXPECT_FALSE(rig.view.canUndo());
    EXPECT_FALSE(rig.block(2).isVisible());
}

TEST(EditorFolding, CaretEnteringAFoldedBodyUnfoldsIt)
{
    EditorRig rig;
    rig.load(kTranscriptNote);
    // On the heading the section stays folded.
    rig.caretAt(rig.block(1).position() + 3);
    EXPECT_TRUE(rig.view.expandedTranscripts().isEmpty());
    EXPECT_FALSE(rig.block(2).isVisible());
    // In the body it unfolds, once, and the caret stays where it was put.
    rig.caretAt(rig.block(2).position() + 2);
    EXPECT_EQ(rig.view.expandedTranscripts(), QSet<int>({ 0 }));
    EXPECT_TRUE(rig.block(2).isVisible());
    EXPECT_EQ(rig.view.textCursor().position(), rig.block(2).position() + 2);
    rig.caretAt(rig.block(3).position() + 1);
    EXPECT_EQ(rig.view.expandedTranscripts(), QSet<int>({ 0 }));
    // Folded again, the body is unfolded by the arrow keys as well.
    rig.caretAt(rig.block(7).position());
    rig.view.setExpandedTranscripts({});
    // Length - 1 is the end of the heading's text, so one press of Right crosses into the folded
    // body.
    rig.caretAt(rig.block(1).position() + rig.block(1).length() - 1);
    QTest::keyClick(&rig.view, Qt::Key_Right);
    EXPECT_EQ(rig.view.expandedTranscripts(), QSet<int>({ 0 }));
    EXPECT_TRUE(rig.view.textCursor().block().isVisible());
    // Either body line is accepted as the landing place; what counts is that the caret ends in a
    // visible block of the section.
    EXPECT_GE(rig.view.textCursor().blockNumber(), 2);
    EXPECT_LE(rig.view.textCursor().blockNumber(), 3);
}

// Both files hold the same text, so the different outcome comes from how the text arrives: loading
// into the open note keeps the section unfolded, while opening another note clears the set.
TEST(EditorFolding, ReopeningTheNoteFoldsAgainAReloadKeepsItOpen)
{
    EditorRig rig;
    QTemporaryDir dir;
    for (const char *name : { "A.md", "B.md" }) {
        // The file object goes out of scope on each pass, which closes it and puts the bytes on
        // disk before a note is opened from them.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTranscriptNote);
    }
    rig.note.open(dir.filePath("A.md"));
    rig.view.updateFromState();
    rig.view.setExpandedTranscripts({ 0 });
    rig.note.loadIntoEditor(kTranscriptNote);
    EXPECT_EQ(rig.view.expandedTranscripts(), QSet<int>({ 0 }));
    EXPECT_TRUE(rig.block(2).isVisible());
    rig.note.open(dir.filePath("B.md"));
    rig.view.updateFromState();
    EXPECT_TRUE(rig.view.expandedTranscripts().isEmpty());
}

} // namespace
