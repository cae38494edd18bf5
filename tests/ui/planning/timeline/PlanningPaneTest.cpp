#include "ui/planning/timeline/PlanningPane.h"
#include "../../UiRig.h"
#include "ui/planning/timeline/DayTimeline.h"
#include "ui/settings/CalendarSetupCard.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

bool showsSetupCard(PlanningPane &pane)
{
    auto *scroll = qobject_cast<QScrollArea *>(pane.calendarPart());
    return scroll && qobject_cast<CalendarSetupCard *>(scroll->widget());
}

TEST(PlanningPane, FollowsTheCalendarsReadinessLive)
{
    UiRig rig;
    AppState &state = rig.start();
    state.setTargetCalendarIdentifier(std::nullopt);
    PlanningPane pane(state);
    pane.resize(320, 800);
    pane.show();
    EXPECT_EQ(pane.taskLists().findChild<QWidget *>(), nullptr);
    EXPECT_TRUE(showsSetupCard(pane)) << "no target calendar: the setup card in a scroll area";

    state.setHasCalendarAccess(true);
    state.setTargetCalendarIdentifier(QStringLiteral("Lokal/mirvo"));
    ASSERT_TRUE(state.calendarReady());
    EXPECT_TRUE(qobject_cast<DayTimeline *>(pane.calendarPart()));
    QPointer<QWidget> timeline = pane.calendarPart();

    state.setHasCalendarAccess(false);
    EXPECT_TRUE(showsSetupCard(pane)) << "access lost: the card comes back";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timeline.isNull()) << "and the timeline is gone";
}

struct HeightCase
{
    const char *name;
    int paneHeight;
    int listsHeight;
};

class PlanningPaneHeights : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(PlanningPaneHeights, TaskListsTakeBetween120And240)
{
    UiRig rig;
    PlanningPane pane(rig.start());
    pane.resize(320, GetParam().paneHeight);
    pane.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.taskLists().height(), GetParam().listsHeight);
    EXPECT_EQ(pane.taskLists().property("text").toString(), L("The planning task lists are not built yet."));
}

INSTANTIATE_TEST_SUITE_P(PlanningPane, PlanningPaneHeights,
    ::testing::Values(HeightCase { "Short", 200, 120 }, HeightCase { "Middle", 400, 200 },
        HeightCase { "Tall", 1000, 240 }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo::test
