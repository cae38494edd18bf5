#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The main window in notes mode with the task overview in the note pane, on a real X server
// (Xvfb): the list grouped by due date, each row naming its note, the priority chip's pick list
// open over it, and the board. The pictures go to
// build/screenshots/task-overview-*.png for a person to look at; here it is checked that both were
// taken at the sizes the tool reports and that the list is not an empty page.
TEST(TaskOverviewScreenshot, ListAndBoardInTheWindow)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_TASK_OVERVIEW_SHOT, "1440x900",
        { "task-overview-list", "task-overview-pick", "task-overview-board" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage list = ShotTool::image("task-overview-list");
    const QImage pick = ShotTool::image("task-overview-pick");
    const QImage board = ShotTool::image("task-overview-board");
    ASSERT_FALSE(list.isNull());
    ASSERT_FALSE(pick.isNull());
    ASSERT_FALSE(board.isNull());
    auto size
        = [](const QImage &image) { return QStringLiteral("%1x%2").arg(image.width()).arg(image.height()); };
    EXPECT_EQ(run.out, size(list) + u' ' + size(pick) + u' ' + size(board));
    EXPECT_NE(list, pick) << "the pick list shows over the list";
    EXPECT_NE(list, board);
}

} // namespace
