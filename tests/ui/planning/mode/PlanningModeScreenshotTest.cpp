#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// Planning mode in the main view on a real X server (Xvfb): the week view with overlapping blocks,
// then the month view after a click on the Month tab. The pictures go to
// build/screenshots/week-view.png and month-view.png for a person to look at; here it is checked
// that both were taken at the window's size.
TEST(PlanningModeScreenshot, WeekAndMonthViewsOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(
        MIRVO_PLANNING_MODE_SHOT, "1440x900", { "week-view", "month-view" }, "Europe/Berlin", 90000);
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    ShotTool::expectPrintedSizes(run, { "week-view", "month-view" });
    const QImage week = ShotTool::image("week-view");
    const QImage month = ShotTool::image("month-view");
    EXPECT_EQ(week.size(), month.size());
}

} // namespace
