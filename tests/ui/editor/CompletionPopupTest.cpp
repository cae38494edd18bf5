/*
 * Drives the completion list the way an editor would and checks its size, its place on the screen,
 * the moving highlight and how it shares focus with the editor's window. A rig opens a window with
 * a focused text edit, attaches the list to that edit and collects what is chosen through the
 * confirm callback. Tests show rows at a screen point, then update, move, confirm or click, and
 * read the result from the panel and the collected items. Many checks depend on real window
 * activation, so the rig and the tests wait for it before they go on.
 */
#include "ui/editor/input/CompletionPopup.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Ids count from 0, so the third row is "id2". The last field marks a row that can be chosen; zero
// rows give an empty list, which closes the popup.
QList<CompletionItem> rows(int n)
{
    QList<CompletionItem> out;
    for (int i = 0; i < n; ++i)
        out.append(
            { QStringLiteral("id%1").arg(i), QStringLiteral("Row %1").arg(i), QString(), QString(), true });
    return out;
}

// Stands for headers and hints, which are shown but never highlighted. The title is part of the
// id, so different titles give different ids.
CompletionItem unselectable(const QString &title)
{
    return { QStringLiteral("__hint-") + title, title, QString(), QString(), false };
}

// A window with an editor that has the focus, and the list that belongs to that editor.
struct PopupRig
{
    // The order of these members matters. The window has to exist before its child editor, and the
    // popup needs the editor. Destruction runs backwards, so the popup is gone before the window
    // deletes the editor.
    QWidget window;
    QTextEdit *editor = new QTextEdit(&window);
    CompletionPopup popup { editor };
    QList<CompletionItem> chosen;

    PopupRig()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // The list hides while its window is inactive, so the window has to be active before a
        // test shows anything.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        popup.onConfirm = [this](const CompletionItem &item) { chosen.append(item); };
    }
    QRect available() const { return window.screen()->availableGeometry(); }
    // Away from the screen's edges, so that the list can hang from the point without being moved.
    QPoint middle() const { return available().center() - QPoint(100, 100); }
};

struct HeightRow
{
    const char *name;
    int rows;
    int height;
};

class CompletionPopupHeight : public ::testing::TestWithParam<HeightRow>
{
};

// The heights fit 26 pixels a row plus 8: one row gives 34 and eleven give 294. Twelve would need
// 320 and are cut to 300, as are thirty.
TEST_P(CompletionPopupHeight, GrowsWithTheRowsUpTo300)
{
    const HeightRow row = GetParam();
    PopupRig rig;
    rig.popup.show(rows(row.rows), rig.middle());
    EXPECT_EQ(rig.popup.panel()->height(), row.height);
    EXPECT_EQ(rig.popup.panel()->width(), CompletionPopup::kWidth);
    // Showing fewer rows keeps the top edge and shrinks the list.
    const int top = rig.popup.panel()->y();
    rig.popup.update(rows(1));
    EXPECT_EQ(rig.popup.panel()->y(), top);
    EXPECT_EQ(rig.popup.panel()->height(), 34);
}

INSTANTIATE_TEST_SUITE_P(Rows, CompletionPopupHeight,
    ::testing::Values(HeightRow { "one", 1, 34 }, HeightRow { "eleven", 11, 294 },
        HeightRow { "twelve", 12, 300 }, HeightRow { "thirty", 30, 300 }),
    [](const ::testing::TestParamInfo<HeightRow> &row) { return std::string(row.param.name); });

TEST(CompletionPopup, HangsFromThePointAndStaysInsideTheScreen)
{
    PopupRig rig;
    const QRect screen = rig.available();
    // Added up by hand because QRect::right() and bottom() lie one pixel short of the real edge.
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();

    rig.popup.show(rows(3), rig.middle());
    EXPECT_EQ(rig.popup.panel()->pos(), rig.middle()) << "top left corner at the point";

    // Near the right edge the list moves in and keeps 8 pixels to the edge.
    rig.popup.show(rows(3), QPoint(right - 50, screen.y() + 40));
    EXPECT_EQ(rig.popup.panel()->x() + rig.popup.panel()->width(), right - 8);

    // Near the bottom it opens above the trigger's line, its bottom 20 above the point.
    const QPoint low(screen.x() + 40, bottom - 30);
    // Three rows are 86 pixels high and only 30 are left below the point, so the list has to flip.
    // The gap of 20 keeps it off the line being typed.
    rig.popup.show(rows(3), low);
    EXPECT_EQ(rig.popup.panel()->y() + rig.popup.panel()->height(), low.y() - 20);
    EXPECT_EQ(rig.popup.panel()->x(), low.x());

    // Left of the screen it comes in 8 pixels from the left edge.
    rig.popup.show(rows(3), QPoint(screen.x() - 60, screen.y() + 40));
    EXPECT_EQ(rig.popup.panel()->x(), screen.x() + 8);
}

TEST(CompletionPopup, ArrowsSkipHeadersAndWrapAround)
{
    PopupRig rig;
    // The list becomes: header at 0, choosable rows at 1 to 3, hints at 4 and 5. A selected row
    // counts all of them, so row 2 is "id1".
    QList<CompletionItem> items { unselectable(QStringLiteral("Header")) };
    items += rows(3);
    items += { unselectable(QStringLiteral("hint one")), unselectable(QStringLiteral("hint two")) };
    rig.popup.show(items, rig.middle());
    EXPECT_EQ(rig.popup.selectedRow(), 1) << "the first row that can be chosen is highlighted";
    rig.popup.moveSelection(-1);
    EXPECT_EQ(rig.popup.selectedRow(), 3) << "up from the first row wraps to the last choosable one";
    rig.popup.moveSelection(1);
    EXPECT_EQ(rig.popup.selectedRow(), 1) << "down from the last wraps past hints and header";
    rig.popup.moveSelection(1);
    EXPECT_EQ(rig.popup.selectedRow(), 2);
    rig.popup.confirmSelection();
    ASSERT_EQ(rig.chosen.size(), 1);
    EXPECT_EQ(rig.chosen.first().id, "id1");
    EXPECT_FALSE(rig.popup.isShown()) << "choosing closes the list";
    EXPECT_TRUE(rig.popup.items().isEmpty());
}

TEST(CompletionPopup, ConfirmingWithoutAChoosableRowDoesNothing)
{
    PopupRig rig;
    rig.popup.show(
        { unselectable(QStringLiteral("Header")), unselectable(QStringLiteral("hint")) }, rig.middle());
    // With nothing to choose the selection is -1, and moving must come to rest there instead of
    // searching round the list for ever.
    EXPECT_EQ(rig.popup.selectedRow(), -1);
    rig.popup.moveSelection(1);
    EXPECT_EQ(rig.popup.selectedRow(), -1);
    rig.popup.confirmSelection();
    EXPECT_TRUE(rig.chosen.isEmpty());
    EXPECT_TRUE(rig.popup.isShown()) << "the list stays open";
}

TEST(CompletionPopup, NeverTakesTheFocusAndTheFirstClickChooses)
{
    PopupRig rig;
    rig.popup.show(rows(4), rig.middle());
    // The panel is a window of its own and has to be on the screen before it can be clicked.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(rig.popup.panel()));
    EXPECT_TRUE(rig.window.isActiveWindow()) << "the editor's window stays active";
    EXPECT_EQ(QApplication::focusWidget(), rig.editor);
    EXPECT_FALSE(rig.popup.panel()->isActiveWindow());

    QListWidget *list = rig.popup.list();
    // The item's rectangle is in the list viewport's coordinates, so the click below goes to the
    // viewport.
    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    ASSERT_EQ(rig.chosen.size(), 1) << "one click chooses the row";
    EXPECT_EQ(rig.chosen.first().id, "id2");
    EXPECT_FALSE(rig.popup.isShown());
    EXPECT_EQ(QApplication::focusWidget(), rig.editor) << "the click left the focus in the editor";
}

TEST(CompletionPopup, HidesWhileItsWindowIsInactive)
{
    PopupRig rig;
    rig.popup.show(rows(2), rig.middle());
    ASSERT_TRUE(rig.popup.isShown());

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(rig.popup.isShown()) << "another window became active";

    rig.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    EXPECT_TRUE(rig.popup.isShown()) << "back with its window";
    // Hiding for another window keeps the rows, unlike choosing, which empties them. That is how
    // the list can come back without being filled again.
    EXPECT_EQ(rig.popup.items().size(), 2);
}

TEST(CompletionPopup, NoRowsCloseTheList)
{
    PopupRig rig;
    rig.popup.show(rows(2), rig.middle());
    // An update without rows closes the list like a show without rows does, so no empty frame
    // stays behind. Only show opens it again; an update on a closed list must not.
    rig.popup.update({});
    EXPECT_FALSE(rig.popup.isShown());
    rig.popup.show({}, rig.middle());
    EXPECT_FALSE(rig.popup.isShown());
    // A hidden list stays hidden when its rows change.
    rig.popup.update(rows(3));
    EXPECT_FALSE(rig.popup.isShown());
}

} // namespace
