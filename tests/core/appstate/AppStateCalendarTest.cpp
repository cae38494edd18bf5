/*
 * Drives AppState over a calendar service whose store is real .ics files, so a change travels the
 * whole way: a file appears in the temporary home, the store notices it, the source passes that
 * on, and after a debounce the pull hook runs and the timeline shows the new event.
 */
#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/AppState.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/TimelineModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/vault/VaultFileCache.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

// The state over the real calendar service and a store of .ics files in a temporary home.
TEST(AppStateCalendarTest, ReadsTheShownDayAndPullsAfterAStoreChangeByAnotherProgram)
{
    VaultFileCache::clearForTesting();
    mirvo::test::ServiceHome home;
    home.item("a.ics", "uid-a", "Standup", "2026-07-13 09:00", "2026-07-13 09:15");
    home.item("b.ics", "uid-b", "Tomorrow", "2026-07-14 09:00", "2026-07-14 10:00");
    auto service = home.service();
    service->store().setNotificationDelay(50);
    ServiceCalendarSource source(*service);

    Config config;
    config.vaultPath = home.home.filePath("Vault");
    QDir().mkpath(config.vaultPath);
    config.targetCalendarName = "Mirvo";
    // A present but empty list. If it were left unset, the constructor would write the
    // configuration file.
    config.vaults = QList<VaultConfig>();

    AppState::Options options;
    options.scheduler = std::make_shared<mirvo::test::ManualScheduler>();
    options.watchVault = false;
    AppState state(config, source, options);
    EXPECT_EQ(state.calendarService(), service.get());
    EXPECT_EQ(state.targetCalendarIdentifier(), QString("Lokal/mirvo"));
    EXPECT_TRUE(state.hasCalendarAccess());
    ASSERT_EQ(state.timeline().events().size(), 1);
    EXPECT_EQ(state.timeline().events().first().title, "Standup");

    int pulls = 0;
    state.setHooks({ [&] { ++pulls; }, {}, {}, {} });
    home.item("c.ics", "uid-c", "Review", "2026-07-13 11:00", "2026-07-13 12:00");
    auto &clock = static_cast<mirvo::test::ManualScheduler &>(state.scheduler());
    // The store's notice comes in real time while the debounce runs on the manual clock, so each
    // poll moves that clock by 100 ms. The pull is due 500 ms after the notice.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(100);
        return pulls == 1;
    }));
    ASSERT_TRUE(waitUntil([&] { return !state.planning().isRunning(); }));
    EXPECT_EQ(state.timeline().events().size(), 2);
}

} // namespace
