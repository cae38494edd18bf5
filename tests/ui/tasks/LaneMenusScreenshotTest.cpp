#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The lanes menu, one lane's menu and its colour choices on a real X server (Xvfb), in German. The
// picture goes to build/screenshots/lane-menus.png for a person to look at; here it is only
// checked that it was taken.
TEST(LaneMenusScreenshot, LanesLaneAndColoursOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_LANE_MENUS_SHOT, "800x500", { "lane-menus" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("lane-menus");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
}

} // namespace
