/*
 * Checks which columns the main view shows and what outlasts a window. The MainView tests run on a
 * started state, change the mode, the panel choice or the width, and read the result from the
 * view, the navigation and the stored defaults. A second view or window built afterwards shows
 * whether a stored value is picked up again. The MainWindow test does without a state and needs
 * only a home folder and the actions.
 */
#include "UiRig.h"

#include "core/appstate/Navigation.h"
#include "platform/settings/UserDefaults.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainView.h"
#include "ui/shell/MainWindow.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(MainView, ModesSwapTheColumnsAndThePanelKeepsItsChoice)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    platform::UserDefaults::standard().setValue("inspector.width", 333.0);
    MainView view(state);
    view.resize(1280, 800);
    view.show();
    EXPECT_TRUE(view.planningPanelShown());
    EXPECT_TRUE(view.sidebarShown());

    state.navigation().setEditorMode(EditorMode::planning);
    EXPECT_FALSE(view.planningPanelShown());
    auto *planningSidebar = view.findChild<QWidget *>("planningSidebarTaskLists");
    ASSERT_TRUE(planningSidebar);
    EXPECT_TRUE(planningSidebar->isVisible());
    state.navigation().setEditorMode(EditorMode::notes);
    EXPECT_TRUE(view.planningPanelShown());
    EXPECT_FALSE(planningSidebar->isVisible());

    view.setShowPlanning(false);
    EXPECT_FALSE(view.planningPanelShown());
    // The fallback is true, so a value that was never stored fails here as well.
    EXPECT_FALSE(platform::UserDefaults::standard().boolValue("inspector.visible", true));
    // The stored choice holds for the next window too.
    MainView next(state);
    next.resize(1280, 800);
    next.show();
    EXPECT_FALSE(next.planningPanelShown());
    // The stored width of 333 doesn't become the column's upper limit, which is 400.
    EXPECT_EQ(next.findChild<QWidget *>("inspectorColumn")->maximumWidth(), 400);

    view.toggleSidebar();
    EXPECT_FALSE(view.sidebarShown());
    EXPECT_FALSE(state.navigation().sidebarVisible());
    view.toggleSidebar();
    EXPECT_TRUE(view.sidebarShown());
}

TEST(MainView, NarrowingRunsTheWidthRules)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    MainView view(state);
    // Lifts the minimum size, which could otherwise keep the view from shrinking to 750.
    view.setMinimumSize(0, 0);
    view.resize(1000, 700);
    view.show();
    // Lets the view take in the 1000 pixels first, so that the next resize is a real narrowing.
    QCoreApplication::processEvents();
    view.resize(750, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.planningPanelShown());
    EXPECT_TRUE(view.panels().planningAutoHidden);
    // Hidden by the rule, not by the user: the stored choice says hidden, not auto-hidden.
    EXPECT_FALSE(platform::UserDefaults::standard().boolValue("inspector.visible", true));
}

TEST(MainWindow, OpensAtItsMinimumAndKeepsItsFrame)
{
    mirvo::test::TempHome home;
    AppActions actions;
    QRect stored;
    {
        // Lives in its own block, so the first window is gone before the second one is built and
        // the size can only come from what saveFrame() stored.
        MainWindow window(actions);
        EXPECT_EQ(window.windowTitle(), "Mirvo");
        EXPECT_GE(window.width(), qMin(MainWindow::kMinWidth, window.minimumWidth()));
        // boundedTo() takes the smaller value in each direction, so equality means that the
        // minimum exceeds neither constant.
        EXPECT_EQ(window.minimumSize().boundedTo(QSize(MainWindow::kMinWidth, MainWindow::kMinHeight)),
            window.minimumSize());
        window.show();
        window.setGeometry(QRect(40, 50, 1300, 820));
        stored = window.geometry();
        window.saveFrame();
    }
    MainWindow again(actions);
    again.show();
    // Only the size is compared, because the window system may place the window elsewhere.
    EXPECT_EQ(again.geometry().size(), stored.size());
}

} // namespace
