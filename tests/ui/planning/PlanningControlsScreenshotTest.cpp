#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The planning controls on a real X server (Xvfb): chips in each look in a flow layout, a quiet
// button and the day picker on a month with a daylight-saving change. The picture goes to
// build/screenshots/planning-controls.png for a person to look at; here it is only checked that
// it was taken at the window's size.
TEST(PlanningControlsScreenshot, ChipsQuietButtonAndDayPickerOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_PLANNING_CONTROLS_SHOT, "800x600", { "planning-controls" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("planning-controls");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 300);
}

} // namespace
