// A first start from an empty HOME, as a new user meets the program: the window built as the app
// builds it shows the onboarding, "Start with an example" brings up the example vault's tree with
// the welcome note open, and the real `mirvo today` over the same HOME lists the example's tasks.
#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/TestEnv.h"
#include "support/Wait.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/FileHooks.h"
#include "ui/shell/MainView.h"
#include "ui/shell/MainWindow.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/VaultOnboardingView.h"
#include "ui/state/LaunchConfig.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(FirstRun, ExampleVaultFromAnEmptyHomeReachesTheWindowAndTheConsole)
{
    test::TempHome home;
    test::ScopedEnv configDir("MIRVO_CONFIG_DIR", home.filePath("config").toUtf8());
    test::ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", home.filePath("calendars").toUtf8());
    // The window and the console must agree on what today is.
    test::ScopedZone zone("Europe/Berlin");
    Localization::setActiveLanguage(QStringLiteral("en"));
    VaultFileCache::clearForTesting();
    ASSERT_TRUE(QDir().mkpath(home.filePath("config")));
    ASSERT_TRUE(QDir().mkpath(home.filePath("calendars")));

    AppActions actions;
    MainWindow window(actions);
    const Config config = LaunchConfig::resolve();
    CalendarService service;
    ServiceCalendarSource source(service);
    AppState state(config, source, AppState::Options {});
    actions.setState(&state);
    FileHooks::install(state, &window);
    window.install(new MainView(state, &window));
    window.show();

    auto *pane = window.findChild<FileTreePane *>();
    ASSERT_TRUE(pane);
    ASSERT_EQ(pane->shownContent(), "onboarding");
    ASSERT_TRUE(pane->onboarding().isVisible());

    pane->onboarding().exampleButton()->click();
    const QString root = home.filePath("Documents/Mirvo Example");
    const QString welcome = root + "/Welcome to Mirvo.md";
    EXPECT_EQ(pane->shownContent(), "list");
    EXPECT_EQ(state.note().openedFile(), welcome);
    ASSERT_TRUE(test::turnUntil([&state] { return !state.planning().isRunning(); }, 10000));
    // The tree shows the example's notes and folders.
    for (const SidebarSelection &row :
        { SidebarSelection::file(welcome), SidebarSelection::folder(root + "/Projects"),
            SidebarSelection::file(root + "/Projects/Website relaunch.md") })
        EXPECT_TRUE(pane->list().rowFor(row).isValid()) << row.text().toStdString();

    QProcess today;
    today.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    today.start(QStringLiteral(MIRVO_BINARY), { QStringLiteral("today") });
    ASSERT_TRUE(today.waitForFinished(60000));
    const QString out = QString::fromUtf8(today.readAllStandardOutput());
    EXPECT_EQ(today.exitCode(), 0) << today.readAllStandardError().toStdString();
    const QString tasks = out.section(QStringLiteral("— Aufgaben heute —"), 1);
    for (const char *title :
        { "Look at the example project", "Have a coffee and read this note", "Draft the new start page" })
        EXPECT_TRUE(tasks.contains(QString::fromUtf8(title))) << title << "\n" << out.toStdString();
    // Open and done tasks without today's date stay out.
    EXPECT_FALSE(tasks.contains("Ask the agency")) << out.toStdString();
    EXPECT_FALSE(tasks.contains("Collect the old texts")) << out.toStdString();
}

} // namespace
