#include "ui/tasks/sheet/SheetRig.h"

#include "ui/shell/AppActions.h"
#include "ui/shell/MainView.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/NewTaskSheetOpener.h"
#include "ui/tasks/sheet/NewTaskSheet.h"

#include <QAction>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::SheetRig;
using mirvo::test::waitFor;

namespace {

QList<NewTaskSheet *> openSheets(const QWidget &window)
{
    QList<NewTaskSheet *> shown;
    for (NewTaskSheet *sheet : window.findChildren<NewTaskSheet *>())
        if (sheet->isVisible())
            shown << sheet;
    return shown;
}

// A person reaches the sheet from the toolbar's "New task" and from the menu's "New task…": each
// opens one sheet over the window, open status and no date; a sheet that is closed is gone.
TEST(NewTaskSheetReach, TheToolbarAndTheMenuOpenOneSheetEach)
{
    SheetRig rig;
    MainView view(*rig.state);
    view.resize(1280, 800);
    view.show();

    QToolButton *button = nullptr;
    for (QToolButton *candidate : view.findChildren<QToolButton *>("New task"))
        if (candidate->isVisible())
            button = candidate;
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    QList<NewTaskSheet *> sheets = openSheets(view);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0]->isModal());
    EXPECT_EQ(sheets[0]->width(), NewTaskSheet::kWidth);
    EXPECT_EQ(sheets[0]->draft().status, TaskStatus::open);
    EXPECT_FALSE(sheets[0]->draft().useDate);
    sheets[0]->reject();
    EXPECT_TRUE(waitFor([&] { return view.findChildren<NewTaskSheet *>().isEmpty(); }));

    AppActions actions;
    actions.setState(rig.state.get());
    actions.setWindow(&view);
    QAction *menu = actions.action(AppActions::Id::newTask);
    ASSERT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->shortcut(), QKeySequence("Ctrl+Shift+N"));
    menu->trigger();
    sheets = openSheets(view);
    ASSERT_EQ(sheets.size(), 1);
    sheets[0]->reject();
}

// The planning views hand a drawn range and their status through the opener; the sheet opens with
// them, and the caller hears when it is gone.
TEST(NewTaskSheetReach, TheOpenerPassesTheRangeAndTellsTheCaller)
{
    SheetRig rig;
    QWidget window;
    window.show();
    int closed = 0;
    NewTaskSheetOpener::open(newTaskPortsOf(*rig.state), &window,
        { TaskStatus::onHold, mirvo::test::slotOn(QDate(2026, 7, 13), QTime(9, 15), QTime(11, 0)) },
        [&closed] { ++closed; });
    const QList<NewTaskSheet *> sheets = openSheets(window);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0]->draft().status, TaskStatus::onHold);
    EXPECT_EQ(sheets[0]->draft().timeLabel(), "09:15 · 105 min");
    EXPECT_EQ(closed, 0);
    sheets[0]->reject();
    EXPECT_EQ(closed, 1);
}

} // namespace
