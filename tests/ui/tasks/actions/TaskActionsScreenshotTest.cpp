#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The task menu with its status submenu, and the due-date popover, on a real X server (Xvfb) in
// German. The pictures go to build/screenshots/ for a person to look at; here it is only checked
// that both were taken.
TEST(TaskActionsScreenshot, MenuAndDatePopoverOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(
        MIRVO_TASK_ACTIONS_SHOT, "800x520", { "task-actions-menu", "task-actions-date" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage menu = ShotTool::image("task-actions-menu");
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(menu.width()).arg(menu.height()));
    EXPECT_FALSE(ShotTool::image("task-actions-date").isNull());
}

} // namespace
