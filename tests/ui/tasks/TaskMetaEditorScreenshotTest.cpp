#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The task meta editor on a real X server (Xvfb), in German: open on a timed task of high
// priority, and again with its time popover. The pictures go to build/screenshots/ for a person to
// look at; here it is only checked that both were taken, the second taller by the popover.
TEST(TaskMetaEditorScreenshot, ThePanelAndItsTimePopoverOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_TASK_META_EDITOR_SHOT, "1024x900",
        { "task-meta-editor", "task-meta-editor-time" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage panel = ShotTool::image("task-meta-editor");
    const QImage withTime = ShotTool::image("task-meta-editor-time");
    ASSERT_FALSE(panel.isNull());
    ASSERT_FALSE(withTime.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(panel.width()).arg(panel.height()));
    EXPECT_GE(panel.width(), 340);
    EXPECT_GT(withTime.height(), panel.height());
}

} // namespace
