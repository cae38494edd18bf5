/*
 * Drives the editor with arrow keys to check when a table's columns are padded to equal width. The
 * caret mark in the loaded text puts the caret in a row, a key moves it out, and the whole text is
 * compared. Leaving the table downwards or upwards aligns it; with live rendering off, or inside a
 * code fence, the text must stay as typed.
 */
#include "EditorRig.h"
#include "MarkedText.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;
using mirvo::test::MarkedText;

namespace {

// Moving the caret out of a row that was typed unevenly straightens the whole table as one undo
// step; moving inside an aligned table changes nothing.
TEST(TableAutoAlign, LeavingATableLineAlignsTheTable)
{
    EditorRig rig;
    MarkedText::load(rig, "Intro\n| a | b |\n| --- | --- |\n| long cell‸ | x |\nEnd\n");
    QTest::keyClick(&rig.view, Qt::Key_Down);
    EXPECT_EQ(rig.view.currentText(),
        "Intro\n| a         | b   |\n| --------- | --- |\n| long cell | x   |\nEnd\n");
    EXPECT_EQ(rig.view.textCursor().blockNumber(), 4) << "the caret stays on the line it moved to";
    EXPECT_EQ(rig.note.editorText(), rig.view.currentText());

    const QString aligned = rig.view.currentText();
    QTest::keyClick(&rig.view, Qt::Key_Up);
    QTest::keyClick(&rig.view, Qt::Key_Up);
    QTest::keyClick(&rig.view, Qt::Key_Up);
    EXPECT_EQ(rig.view.currentText(), aligned) << "an aligned table is left alone";

    rig.view.undo();
    EXPECT_EQ(rig.view.currentText(), "Intro\n| a | b |\n| --- | --- |\n| long cell | x |\nEnd\n");
}

TEST(TableAutoAlign, MovingUpOutOfTheTableAlignsItToo)
{
    EditorRig rig;
    MarkedText::load(rig, "Intro\n|‸a|b|\n");
    QTest::keyClick(&rig.view, Qt::Key_Up);
    // A column is at least three characters wide, so the single letters get two extra blanks.
    EXPECT_EQ(rig.view.currentText(), "Intro\n| a   | b   |\n");
    EXPECT_EQ(rig.view.textCursor().blockNumber(), 0);
}

TEST(TableAutoAlign, OffWithoutLiveRendering)
{
    EditorRig rig;
    rig.options.liveRender = false;
    MarkedText::load(rig, "Intro\n|‸a|b|\n");
    QTest::keyClick(&rig.view, Qt::Key_Up);
    EXPECT_EQ(rig.view.currentText(), "Intro\n|a|b|\n");
}

TEST(TableAutoAlign, ATableInFencedCodeIsCode)
{
    EditorRig rig;
    MarkedText::load(rig, "```\n|‸a|b|\n```\n");
    QTest::keyClick(&rig.view, Qt::Key_Down);
    EXPECT_EQ(rig.view.currentText(), "```\n|a|b|\n```\n");
}

} // namespace
