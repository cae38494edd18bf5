/*
 * Runs the tray app with sources made by the test and checks how its menu, background actions and
 * alerts work together, then shows real event previews. The fixture's actions wait on a semaphore,
 * so a test decides when they finish and can look at the app while they are still running. A meter
 * shared by the actions and the index build records whether two builds ever overlapped. The
 * menuRebuilt signal marks the end of a round, and the tests wait for it before they count.
 */
#include "ui/tray/TrayApp.h"
#include "core/appstate/AppState.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/shell/TrayEventPreview.h"
#include "ui/tray/TrayEventWindow.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

using namespace mirvo;
using Action = TrayMenuModel::Action;

namespace {

// Counts the index builds that are running at the same moment, from any thread.
struct BuildMeter
{
    std::atomic<int> running { 0 };
    // The highest value running has reached; 1 means that no two builds overlapped.
    std::atomic<int> most { 0 };
    std::atomic<int> builds { 0 };

    void build()
    {
        const int now = ++running;
        int seen = most.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into seen,
        // so the loop ends once this thread has stored its count or another has stored one at
        // least as high.
        while (now > seen && !most.compare_exchange_weak(seen, now)) { }
        ++builds;
        --running;
    }
};

class TrayAppTest : public ::testing::Test
{
protected:
    BuildMeter meter;
    QSemaphore release; // the actions wait here until the test lets them go
    std::atomic<bool> actionOnMainThread { false };
    // Index builds for the menu that started while an action was still running; the tests expect
    // none.
    std::atomic<int> menuBuildsDuringActions { 0 };
    std::atomic<int> actionsRunning { 0 };
    Config config;

    void SetUp() override
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        config.targetCalendarName = QStringLiteral("Arbeit");
    }

    // Each action counts two builds, one before and one after it waits, so an overlap would show
    // on either side of the pause. It blocks until the test gives it a permit through release.
    std::function<Done()> action(bool fail)
    {
        return [this, fail] {
            ++actionsRunning;
            // Stays true once an action has run on the main thread, so a later one cannot hide it.
            actionOnMainThread = actionOnMainThread || QThread::currentThread() == qApp->thread();
            meter.build();
            release.acquire();
            meter.build();
            --actionsRunning;
            if (fail)
                return Done(Failure { QStringLiteral("Kein Kalenderzugriff.") });
            return Done();
        };
    }

    TrayApp::Sources sources(bool syncFails = false)
    {
        TrayApp::Sources s;
        s.todaysEvents = [] { return QList<TrayMenuModel::Event> {}; };
        s.buildIndex = [this] {
            if (actionsRunning > 0)
                ++menuBuildsDuringActions;
            meter.build();
            return QList<VaultTask> {};
        };
        s.relativePath = [](const QString &f) { return f; };
        s.block = action(false);
        s.sync = action(syncFails);
        return s;
    }
};

} // namespace

TEST_F(TrayAppTest, ActionsRunOneAtATimeOffTheMainThreadAndTheMenuFollowsTheLast)
{
    TrayApp app(config, sources());
    app.rebuildMenu();
    // This first build is the leading 1 in the sum checked at the end.
    ASSERT_EQ(meter.builds, 1);
    QSignalSpy rebuilt(&app, &TrayApp::menuRebuilt);

    // The semaphore holds no permits yet, so the first action waits inside and the second has to
    // queue behind it.
    app.trigger(Action::block);
    app.trigger(Action::block);
    EXPECT_TRUE(app.runner().busy());
    // The timer or Refresh while the actions run: no index build now.
    app.rebuildMenu();
    app.trigger(Action::refresh);
    // Neither request may rebuild now; they are covered by the one rebuild after the last action.
    EXPECT_EQ(rebuilt.count(), 0);

    // One permit for each of the two actions.
    release.release(2);
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_FALSE(app.runner().busy());
    EXPECT_EQ(rebuilt.count(), 1);
    // One build at the start, two actions with two builds each, and one rebuild at the end make 6.
    EXPECT_EQ(meter.builds, 1 + 4 + 1);
    EXPECT_EQ(meter.most, 1);
    EXPECT_EQ(menuBuildsDuringActions, 0);
    EXPECT_FALSE(actionOnMainThread);
}

TEST_F(TrayAppTest, AFailingSyncShowsOneAlertThenARebuiltMenu)
{
    TrayApp app(config, sources(true));
    QStringList alerts;
    QSignalSpy rebuilt(&app, &TrayApp::menuRebuilt);
    app.setAlert([&](const QString &name, const QString &message) {
        EXPECT_EQ(rebuilt.count(), 0) << "the alert comes before the rebuild";
        alerts << name + u'|' + message;
    });
    // The permit is there before the action starts, so it runs through without waiting.
    release.release(1);
    app.trigger(Action::sync);
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Sync|Kein Kalenderzugriff.") });
    EXPECT_EQ(app.entries().size(), 11);
}

TEST_F(TrayAppTest, TheMenuShowsTheModelWithBoldHeadersAndShortcuts)
{
    TrayApp app(config, sources());
    app.start();
    ASSERT_NE(app.menu(), nullptr);
    const QList<QAction *> actions = app.menu()->actions();
    ASSERT_EQ(actions.size(), app.entries().size());
    // The menu's actions and the model's entries share their indexes, so each pair can be
    // compared. Separators are left out of the enabled rule because their actions count as enabled
    // whatever the entry says.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const TrayMenuModel::Entry &e = app.entries()[i];
        EXPECT_EQ(actions[i]->isSeparator(), e.kind == TrayMenuModel::Kind::separator) << i;
        EXPECT_EQ(actions[i]->text(), e.title) << i;
        EXPECT_EQ(actions[i]->isEnabled(), e.enabled || e.kind == TrayMenuModel::Kind::separator) << i;
        EXPECT_EQ(actions[i]->font().bold(), e.kind == TrayMenuModel::Kind::header) << i;
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(e.shortcut)) << i;
    }

    // Refresh from the menu replaces it with a new one; the old one goes once its click is done.
    const QPointer<QMenu> old = app.menu();
    QSignalSpy rebuilt(&app, &TrayApp::menuRebuilt);
    // Index 8 is the Refresh entry in this menu, which has no events or tasks in it.
    actions[8]->trigger();
    ASSERT_TRUE(rebuilt.wait(5000));
    // Deferred deletes may still be pending when wait() returns, so they are delivered here before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(app.menu(), nullptr);
    EXPECT_EQ(app.menu()->actions().size(), app.entries().size());
}

TEST_F(TrayAppTest, AnEventEntryOpensItsPreviewAndAGoneEventRebuildsTheMenu)
{
    TrayApp::Sources s = sources();
    s.todaysEvents = [] {
        return QList<TrayMenuModel::Event> { { QStringLiteral("09:00"), QStringLiteral("10:00"),
            QStringLiteral("Standup"), QStringLiteral("Arbeit"), QStringLiteral("uid-standup") } };
    };
    QStringList opened;
    // Read by reference in the callback, so changing it later makes the event count as gone
    // without building a new app.
    bool found = true;
    s.openEvent = [&](const QString &key) {
        opened << key;
        return found;
    };
    TrayApp app(config, std::move(s));
    app.start();
    // The first event is the entry at index 1.
    QAction *entry = app.menu()->actions()[1];
    EXPECT_TRUE(entry->isEnabled());
    QSignalSpy rebuilt(&app, &TrayApp::menuRebuilt);
    entry->trigger();
    // Delivers whatever the click has posted before the result is checked.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(opened.size(), 1);
    // The key is the event's uid, an "@" and a further part, so the test checks just its start.
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("uid-standup@"))) << opened[0].toStdString();
    EXPECT_EQ(rebuilt.count(), 0);

    found = false;
    app.trigger(Action::openEvent, opened[0]);
    // openEvent returned false, so the menu is built again at once; the count is already 1 without
    // waiting for the signal.
    EXPECT_EQ(rebuilt.count(), 1);
}

// The preview the tray shows: the state is built on the first one and kept, the event is looked up
// by its key in a real calendar folder.
TEST(TrayEventPreview, BuildsTheStateOnceAndShowsTheEventNearThePointer)
{
    // Set before anything else, because today's date and the event times depend on the local time
    // zone.
    test::ScopedZone zone("Europe/Berlin");
    test::ServiceHome home;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Repeats daily, so the uid alone would not say which day is meant; the date in the key picks
    // the occurrence.
    home.item(QStringLiteral("s.ics"), QStringLiteral("uid-s"), QStringLiteral("Standup"), today + " 09:00",
        today + " 09:15", QStringLiteral("RRULE:FREQ=DAILY"));
    home.item(QStringLiteral("o.ics"), QStringLiteral("uid-o"), QStringLiteral("Einzeltermin"),
        today + " 11:00", today + " 12:00", {}, QStringLiteral("Work/team"));
    Config config;
    config.vaultPath = home.home.filePath(QStringLiteral("Vault"));
    QDir().mkpath(config.vaultPath);
    config.targetCalendarName = QStringLiteral("Mirvo");
    config.vaults = QList<VaultConfig>();

    TrayEventPreview tray(config);
    EXPECT_EQ(tray.state(), nullptr) << "nothing is built before the first preview";
    ASSERT_TRUE(tray.show(QStringLiteral("uid-s@") + today, QPoint(200, 150)));
    AppState *state = tray.state();
    ASSERT_NE(state, nullptr);
    // A QPointer turns null when its window is deleted, which is how the test sees below that the
    // second preview has replaced the first.
    QPointer<TrayEventWindow> first = tray.window();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(first->preview()->fields().title, QStringLiteral("Standup"));
    EXPECT_EQ(first->preview()->event().start.date(), QDate::currentDate()) << "today's occurrence";

    ASSERT_TRUE(tray.show(QStringLiteral("uid-o@") + today, QPoint(200, 150)));
    EXPECT_EQ(tray.state(), state) << "the state is kept";
    EXPECT_TRUE(first.isNull()) << "one preview at a time";
    EXPECT_EQ(tray.window()->preview()->fields().title, QStringLiteral("Einzeltermin"));

    // An unknown uid gives false and leaves the open preview as it was.
    EXPECT_FALSE(tray.show(QStringLiteral("uid-gone@") + today, QPoint(200, 150)));
    EXPECT_EQ(tray.window()->preview()->fields().title, QStringLiteral("Einzeltermin"));
}
