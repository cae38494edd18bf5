/*
 * Checks the pane that stacks the task lists above a calendar part, which is either the setup card
 * or the day timeline. Changes to the state swap that part at once, and the heights are shared out
 * anew for each pane size. A last test covers reading a task tab from its raw text.
 */
#include "ui/planning/timeline/PlanningPane.h"
#include "../../UiRig.h"
#include "ui/planning/timeline/DayTimeline.h"
#include "ui/settings/CalendarSetupCard.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/tasks/lists/TaskListsView.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

// The card is wrapped in a scroll area and the timeline is not, so both casts must succeed; a null
// at either step means no card.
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
    PlanningPane pane(planningPortsOf(state));
    pane.resize(320, 800);
    pane.show();
    EXPECT_TRUE(showsSetupCard(pane)) << "no target calendar: the setup card in a scroll area";
    // Lets the layout give the widgets their places before these are compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.taskLists().isVisible());
    EXPECT_GE(pane.calendarPart()->y(), pane.taskLists().geometry().bottom()) << "the card below the lists";

    state.setHasCalendarAccess(true);
    state.setTargetCalendarIdentifier(QStringLiteral("Lokal/mirvo"));
    // The calendar is ready with both access and a target calendar set; taking access away below
    // is enough to end that.
    ASSERT_TRUE(state.calendarReady());
    EXPECT_TRUE(qobject_cast<DayTimeline *>(pane.calendarPart()));
    QPointer<QWidget> timeline = pane.calendarPart();

    state.setHasCalendarAccess(false);
    EXPECT_TRUE(showsSetupCard(pane)) << "access lost: the card comes back";
    // Deferred deletes wait for an event loop, which a test does not run, so they are carried out
    // here before the pointer is checked.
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
    PlanningPane pane(planningPortsOf(rig.start()));
    pane.resize(320, GetParam().paneHeight);
    pane.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.taskLists().height(), GetParam().listsHeight);
    EXPECT_EQ(pane.calendarPart()->height(), GetParam().paneHeight - GetParam().listsHeight - 1)
        << "the calendar part takes the rest below the divider";
}

// A pane of 400 gives the lists half, 200, and leaves 400 - 200 - 1 = 199 for the calendar. Half
// of 200 would be 100 and is raised to 120; half of 1000 would be 500 and is cut to 240.
INSTANTIATE_TEST_SUITE_P(PlanningPane, PlanningPaneHeights,
    ::testing::Values(HeightCase { "Short", 200, 120 }, HeightCase { "Middle", 400, 200 },
        HeightCase { "Tall", 1000, 240 }),
    [](const auto &row) { return std::string(row.param.name); });

struct TabCase
{
    const char *raw;
    std::optional<TaskTab> tab;
};

TEST(TaskTab, FromItsExactRawValueOnly)
{
    // The raw value of the today tab is the German word, and case counts, so "heute" and "Today"
    // both give nothing.
    for (const TabCase &c : { TabCase { "Inbox", TaskTab::inbox }, TabCase { "Heute", TaskTab::today },
             TabCase { "heute", std::nullopt }, TabCase { "Today", std::nullopt },
             TabCase { "", std::nullopt } })
        EXPECT_EQ(taskTabFromRaw(QString::fromUtf8(c.raw)), c.tab) << c.raw;
}

} // namespace
} // namespace mirvo::test
