/*
 * Runs an application state on a calendar store kept in a folder and checks how it asks for access
 * and how it takes a new target calendar. An access request answers through the event loop, so the
 * tests wait for the callback instead of reading a result after the call. A test makes its own rig
 * and starts the state before using it.
 */
#include "core/appstate/StatusModel.h"
#include "core/appstate/TimelineModel.h"
#include "support/CalendarStateRig.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

// Empty means no answer has come yet, which keeps "not answered" apart from "refused".
struct Answer
{
    std::optional<bool> granted;
    // Clears the last answer first, so that waiting on a second request cannot end on the first
    // one's. The callback captures this, so the Answer must outlive the request.
    std::function<void(bool)> receiver()
    {
        granted.reset();
        return [this](bool g) { granted = g; };
    }
};

// Looks only at the events the timeline holds right now and loads none, so a caller that expects a
// later read has to poll it.
bool showsEvent(AppState &state, const QString &title)
{
    for (const auto &event : state.timeline().events()) {
        if (event.title == title)
            return true;
    }
    return false;
}

TEST(CalendarAccessRequest, AStoreThatCameBackGivesAccessItsTargetAndItsEvents)
{
    test::CalendarStateRig rig;
    AppState &state = rig.start();
    ASSERT_TRUE(state.calendarReady());
    // The folder goes (a drive taken away) and the configuration is applied meanwhile: no target.
    ASSERT_TRUE(QDir(rig.home.root).removeRecursively());
    state.updateConfig(state.config());
    ASSERT_FALSE(state.targetCalendarIdentifier());

    Answer answer;
    state.requestCalendarAccess(answer.receiver());
    EXPECT_FALSE(answer.granted) << "the answer comes later, on the main thread";
    ASSERT_TRUE(waitUntil([&] { return answer.granted.has_value(); }));
    EXPECT_FALSE(*answer.granted);
    EXPECT_FALSE(state.hasCalendarAccess());
    EXPECT_TRUE(state.status().text().isEmpty()) << "a refusal sets no status text";

    // Back, with an event today: access, the configured target found again, the day read again.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Dated by the system clock, because the timeline is expected to show it under today.
    rig.home.item("standup.ics", "uid-standup", "Standup", today + " 09:00", today + " 09:15");
    state.requestCalendarAccess(answer.receiver());
    ASSERT_TRUE(waitUntil([&] { return answer.granted.has_value(); }));
    EXPECT_TRUE(*answer.granted);
    EXPECT_TRUE(state.hasCalendarAccess());
    EXPECT_EQ(state.targetCalendarIdentifier().value_or(QString()), "Lokal/mirvo");
    EXPECT_TRUE(state.calendarReady());
    EXPECT_TRUE(waitUntil([&] { return showsEvent(state, "Standup"); }));
}

TEST(CalendarAccessRequest, NoAnswerOnceTheStateIsGone)
{
    test::CalendarStateRig rig;
    rig.start();
    bool answered = false;
    rig.state->requestCalendarAccess([&](bool) { answered = true; });
    // Destroyed before the event loop has run, so the request is still open when its state goes.
    rig.state.reset();
    // The answer is posted to the event loop; what is posted after it runs after it.
    bool passed = false;
    QTimer::singleShot(0, [&passed] { passed = true; });
    ASSERT_TRUE(waitUntil([&] { return passed; }));
    EXPECT_FALSE(answered);
}

struct TargetCase
{
    const char *language;
    const char *status;
};

class SetTargetCalendar : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(SetTargetCalendar, WritesIdentifierAndTitleAndSaysWhereBlocksGo)
{
    test::CalendarStateRig rig;
    test::writeFile(rig.home.root + "/Work/team/displayname", "Team");
    AppState &state = rig.start();
    // The status text is worded when the target is set, so the language has to be active before
    // that call.
    Localization::setActiveLanguage(GetParam().language);

    state.setTargetCalendar(platform::CalendarInfo { "Work/team", "Team", "Work", QString(), true });
    EXPECT_EQ(state.targetCalendarIdentifier().value_or(QString()), "Work/team");
    EXPECT_EQ(state.config().targetCalendarID.value_or(QString()), "Work/team");
    EXPECT_EQ(state.config().targetCalendarName, "Team");
    // Read from disk again: a target held only in memory would be lost at the next start.
    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->targetCalendarID.value_or(QString()), "Work/team");
    EXPECT_EQ(saved->targetCalendarName, "Team");
    EXPECT_EQ(state.status().text(), QString::fromUtf8(GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(CalendarSetup, SetTargetCalendar,
    ::testing::Values(TargetCase { "en", "Time blocks go into \"Team\"." },
        TargetCase { "de", "Zeitblöcke landen in „Team“." }),
    [](const auto &row) { return std::string(row.param.language); });

} // namespace
