#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// A day column of event blocks on a real X server (Xvfb): an ended block, an overdue and a finished
// task's block, another calendar's event beside an own block it overlaps, a short block and one in
// the middle of a move. The picture goes to build/screenshots/event-blocks.png for a person to look
// at; here it is only checked that it was taken at the column's size.
TEST(EventBlocksScreenshot, AColumnOfBlocksInEveryLookOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_EVENT_BLOCKS_SHOT, "1024x900", { "event-blocks" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("event-blocks");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 500);
}

} // namespace
