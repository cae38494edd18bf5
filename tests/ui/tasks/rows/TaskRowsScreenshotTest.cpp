#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// A column of task rows at the pane's width, light and dark, one hovered, on a real X server (Xvfb).
// The picture goes to build/screenshots/task-rows.png for a person to look at; here it is checked
// that it was taken and that the two halves differ in brightness as a light and a dark pane do.
TEST(TaskRowsScreenshot, LightAndDarkColumnsOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_TASK_ROWS_SHOT, "800x800", { "task-rows" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("task-rows");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GT(shot.pixelColor(5, shot.height() - 5).lightness(), 200);
    EXPECT_LT(shot.pixelColor(shot.width() - 5, shot.height() - 5).lightness(), 60);
}

} // namespace
