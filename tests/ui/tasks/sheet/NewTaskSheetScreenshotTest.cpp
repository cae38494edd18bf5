#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The new-task sheet on a real X server (Xvfb), opened from the main view's toolbar with a title,
// a date, a time and a priority, and once more with the time popover open. The pictures go to
// build/screenshots/new-task-sheet*.png for a person to look at; here it is checked that both were
// taken at the sizes the tool reports, the second taller for the popover below the chips.
TEST(NewTaskSheetScreenshot, SheetAndTimePopoverOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(
        MIRVO_NEW_TASK_SHEET_SHOT, "1440x900", { "new-task-sheet", "new-task-sheet-time" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage sheet = ShotTool::image("new-task-sheet");
    const QImage time = ShotTool::image("new-task-sheet-time");
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(time.isNull());
    EXPECT_EQ(run.out,
        QStringLiteral("%1x%2 %3x%4")
            .arg(sheet.width())
            .arg(sheet.height())
            .arg(time.width())
            .arg(time.height()));
    EXPECT_GE(sheet.width(), 440);
    EXPECT_GE(time.height(), sheet.height());
}

} // namespace
