#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The board over a small vault on a real X server (Xvfb): three lanes, one empty with its
// placeholder, done and cancelled as strips. The picture goes to build/screenshots/kanban-board.png
// for a person to look at; here it is checked that it was taken at the window's size and that the
// recoloured in-progress lane's purple reached the screen.
TEST(KanbanBoardScreenshot, BoardWithLanesAndStripsOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_KANBAN_BOARD_SHOT, "1000x700", { "kanban-board" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("kanban-board");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    bool purple = false;
    for (int y = 0; y < 40 && !purple; ++y)
        for (int x = 16 + 250 + 12; x < 16 + 2 * 250 + 12 && !purple; ++x) {
            const QColor c = shot.pixelColor(x, y);
            purple = c.red() > 140 && c.blue() > 180 && c.green() < 120;
        }
    EXPECT_TRUE(purple);
}

} // namespace
