/*
 * Builds an application state on a small vault and checks that the feedback notice appears by
 * itself. Reading the vault leads to the check for a good moment, and a scheduler moved by hand
 * then lets the waiting minute pass. The language, file cache, feedback sources and day count must
 * be prepared before the state is built, since its construction already sets the reading going.
 */
#include "../work/ManualScheduler.h"
#include "ScopedFeedbackSources.h"

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/i18n/Localization.h"
#include "core/support/Feedback.h"
#include "core/vault/VaultFileCache.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Grants access and names a target but lists no events, so the test does not depend on a real
// calendar.
class NoCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return true; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override
    {
        return QString("Lokal/mirvo");
    }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

// The state asks for the moment after each index publication: a vault whose tasks of today are all
// done brings the notice a minute after the state has read it.
TEST(FeedbackTrigger, AnIndexPublicationAtAGoodMomentBringsTheNotice)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    VaultFileCache::clearForTesting();
    test::TempHome home;
    // Stays in scope to the end of the test, so the planted sources are still there when the
    // notice is decided.
    const test::ScopedFeedbackSources noMishaps(
        { [](int) { return QList<platform::CrashReport>(); }, QString() });
    platform::UserDefaults::standard().setValue("feedbackNutzungstage", 6);
    const QString vault = home.filePath("Vault");
    test::writeFile(vault + "/Plan.md", "- [x] Call Ada >2026-07-13\n- [x] Send offer >2026-07-13\n");
    Config config;
    config.vaultPath = vault;
    auto clock = std::make_shared<test::ManualScheduler>();
    NoCalendar calendar;
    AppState::Options options;
    options.scheduler = clock;
    options.watchVault = false;
    AppState state(config, calendar, options);
    // The moment is checked after the reading has ended. The notice is still missing then and
    // comes once the clock has moved on by 60,000 ms.
    test::waitUntil([&] { return !state.planning().isRunning(); });

    EXPECT_TRUE(state.feedbackMomentPasst());
    EXPECT_FALSE(state.navigation().notice());
    clock->advance(60'000);
    ASSERT_TRUE(state.navigation().notice());
    EXPECT_EQ(state.navigation().notice()->title, "Everything for today is done");
}

} // namespace
