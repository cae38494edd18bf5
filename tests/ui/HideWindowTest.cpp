#include "support/TestEnv.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/WindowHider.h"

#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct TrayChoice
{
    explicit TrayChoice(bool available)
        : m_available(available)
    {
        WindowHider::setTrayAvailableForTesting(&m_available);
    }
    ~TrayChoice() { WindowHider::setTrayAvailableForTesting(nullptr); }
    bool m_available;
};

} // namespace

// With a tray the window leaves the screen for it, and the tray brings it back; without one it is
// minimised where the desktop keeps such windows. The menu command is what a person chooses.
TEST(HideMirvo, GoesToTheTrayWhereThereIsOneAndComesBack)
{
    mirvo::test::TempHome home;
    for (const bool tray : { true, false }) {
        SCOPED_TRACE(tray ? "with a tray" : "without a tray");
        TrayChoice choice(tray);
        AppActions actions;
        QMainWindow window;
        actions.setWindow(&window);
        window.show();
        ASSERT_TRUE(window.isVisible());

        actions.action(AppActions::Id::hide)->trigger();
        if (tray) {
            EXPECT_FALSE(window.isVisible());
            ASSERT_NE(actions.hider().trayIcon(), nullptr);
            EXPECT_TRUE(actions.hider().trayIcon()->isVisible());
            EXPECT_FALSE(actions.hider().trayIcon()->contextMenu()->actions().isEmpty());
            actions.hider().bringBack();
            EXPECT_TRUE(window.isVisible());
            EXPECT_FALSE(actions.hider().trayIcon()->isVisible());
            // Shown again by another road (Mirvo started once more), the icon goes too.
            actions.action(AppActions::Id::hide)->trigger();
            EXPECT_TRUE(actions.hider().trayIcon()->isVisible());
            window.show();
            EXPECT_FALSE(actions.hider().trayIcon()->isVisible());
        } else {
            EXPECT_TRUE(window.isMinimized());
            EXPECT_EQ(actions.hider().trayIcon(), nullptr);
        }
    }
}
