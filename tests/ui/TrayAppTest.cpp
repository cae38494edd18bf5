#include "ui/tray/TrayApp.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"

#include <QAction>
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
    std::atomic<int> most { 0 };
    std::atomic<int> builds { 0 };

    void build()
    {
        const int now = ++running;
        int seen = most.load();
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
    std::atomic<int> menuBuildsDuringActions { 0 };
    std::atomic<int> actionsRunning { 0 };
    Config config;

    void SetUp() override
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        config.targetCalendarName = QStringLiteral("Arbeit");
    }

    std::function<void()> action(bool fail)
    {
        return [this, fail] {
            ++actionsRunning;
            actionOnMainThread = actionOnMainThread || QThread::currentThread() == qApp->thread();
            meter.build();
            release.acquire();
            meter.build();
            --actionsRunning;
            if (fail)
                throw QuorvelError(QStringLiteral("Kein Kalenderzugriff."));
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
    ASSERT_EQ(meter.builds, 1);
    QSignalSpy rebuilt(&app, &TrayApp::menuRebuilt);

    app.trigger(Action::block);
    app.trigger(Action::block);
    EXPECT_TRUE(app.runner().busy());
    // The timer or Refresh while the actions run: no index build now.
    app.rebuildMenu();
    app.trigger(Action::refresh);
    EXPECT_EQ(rebuilt.count(), 0);

    release.release(2);
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_FALSE(app.runner().busy());
    EXPECT_EQ(rebuilt.count(), 1);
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
    actions[8]->trigger();
    ASSERT_TRUE(rebuilt.wait(5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(app.menu(), nullptr);
    EXPECT_EQ(app.menu()->actions().size(), app.entries().size());
}
