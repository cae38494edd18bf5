/*
 * Drives the window's actions and the find bar against an editor that has the keyboard focus.
 * FocusedEditor loads a marked text, shows the view and waits until its window is active; after
 * that the tests trigger actions or press keys and read the text, the selection and the highlights
 * back. In the marked texts ‹ › enclose the selection and ‸ is the caret.
 */
#include "EditorRig.h"
#include "MarkedText.h"

#include "ui/editor/view/FindBar.h"
#include "ui/shell/AppActions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;
using mirvo::test::MarkedText;

namespace {

// The editor shown in its own active window, with the keyboard focus, and the window's actions.
struct FocusedEditor
{
    EditorRig rig;
    AppActions actions;

    explicit FocusedEditor(const QString &marked)
    {
        MarkedText::load(rig, marked);
        rig.view.show();
        // The actions are meant for the focused editor, so the window has to be active and the
        // view focused before a test triggers one.
        QApplication::setActiveWindow(&rig.view);
        rig.view.setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&rig.view));
        QCoreApplication::processEvents();
    }
    // Found by its object name; the bar must exist already, so call this only after a find action
    // has opened it.
    QLineEdit *field() { return rig.view.findBar()->findChild<QLineEdit *>(QStringLiteral("findField")); }
};

TEST(EditorMenu, FormatEntriesReachTheFocusedEditor)
{
    FocusedEditor e("a ‹word› b\nsecond‸");
    ASSERT_EQ(QApplication::focusWidget(), &e.rig.view);
    QAction *bold = e.actions.formatAction("bold");
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_TRUE(e.actions.formatAction("image")->isEnabled())
        << "the drawing picker opens from the editor too";
    MarkedText::load(e.rig, "a ‹word› b");
    bold->trigger();
    EXPECT_EQ(MarkedText::of(e.rig), "a **‹word›** b");
    // The word is still selected after the bold step, so the colour span lands inside the stars.
    e.actions.formatAction("color:#FF3B30")->trigger();
    EXPECT_EQ(e.rig.view.currentText(), "a **<span style=\"color:#FF3B30\">word</span>** b");
    // Through the shortcut, as a person presses it in the window.
    MarkedText::load(e.rig, "title‸");
    QTest::keyClick(&e.rig.view, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(e.rig.view.currentText(), "# title");
}

TEST(EditorMenu, FindShowsTheBarAndStepsThroughTheMatches)
{
    FocusedEditor e("‸one two\nTwo three\ntwo\n");
    QAction *find = e.actions.action(AppActions::Id::findInNote);
    ASSERT_TRUE(find->isEnabled()) << "the editor finds";
    find->trigger();
    // The bar is fetched after the trigger, which is what brings it up.
    FindBar *bar = e.rig.view.findBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), e.field());
    EXPECT_TRUE(e.actions.action(AppActions::Id::findNext)->isEnabled()) << "also from the find field";

    QTest::keyClicks(e.field(), "two");
    // Three matches: "two" at 4, "Two" at 8 and "two" at 18. These are the offsets expected in the
    // steps below.
    EXPECT_EQ(bar->matchCount(), 3) << "case does not matter";
    EXPECT_EQ(e.rig.view.extraSelections().size(), 3) << "every match is highlighted";
    // Typing alone already selects the first match, counted from the caret at 0.
    EXPECT_EQ(e.rig.view.textCursor().selectionStart(), 4);

    // The bar over the note, for a person to look at.
    const QString shots = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    // Saving a pixmap does not create folders, so the path is made first. The picture is not
    // compared with anything.
    QDir().mkpath(shots);
    e.rig.view.grab().save(shots + QStringLiteral("/editor-find-bar.png"));

    const auto selected = [&] { return e.rig.view.textCursor().selectionStart(); };
    QTest::keyClick(e.field(), Qt::Key_Return);
    EXPECT_EQ(selected(), 8);
    QTest::keyClick(e.field(), Qt::Key_F3);
    EXPECT_EQ(selected(), 18);
    QTest::keyClick(e.field(), Qt::Key_Return);
    EXPECT_EQ(selected(), 4) << "past the last match it starts over";
    // Shift steps backwards and wraps as well: from the first match at 4 to the last at 18.
    QTest::keyClick(e.field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 18);
    QTest::keyClick(e.field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 8);
    e.actions.action(AppActions::Id::findNext)->trigger();
    // The menu action goes on from the same current match as the keys in the field: 8, then 18.
    EXPECT_EQ(selected(), 18);

    QTest::keyClick(e.field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(e.rig.view.extraSelections().isEmpty());
    // Escape must give the keyboard back to the text, or typing would go to a hidden field.
    EXPECT_EQ(QApplication::focusWidget(), &e.rig.view);
    EXPECT_EQ(e.rig.view.currentText(), "one two\nTwo three\ntwo\n") << "finding changes nothing";
}

TEST(EditorMenu, FindTakesTheSelectedWord)
{
    FocusedEditor e("alpha ‹beta› gamma beta");
    e.rig.view.performFindPanelAction(1);
    EXPECT_EQ(e.rig.view.findBar()->query(), "beta");
    EXPECT_EQ(e.rig.view.findBar()->matchCount(), 2);
    // Matches count from 0: the selected word at offset 6 is itself the first of the two.
    EXPECT_EQ(e.rig.view.findBar()->currentMatch(), 0);
}

} // namespace
