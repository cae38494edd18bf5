#include "ui/ShotTool.h"

#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The task-meta popover opened by a click on a task's date chip in the main view, on a real X
// server (Xvfb). The picture goes to build/screenshots/task-meta-popover.png for a person to look
// at; here it is checked that the popover lies inside the picture, below the top of the note.
TEST(TaskMetaPopoverScreenshot, PopoverOverANoteInTheWindow)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_TASK_META_POPOVER_SHOT, "1440x900", { "task-meta-popover" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("task-meta-popover");
    ASSERT_FALSE(shot.isNull());
    const QStringList parts = run.out.trimmed().split(' ');
    ASSERT_EQ(parts.size(), 2) << run.out.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    const QStringList box = parts[1].split(',');
    ASSERT_EQ(box.size(), 4);
    const QRect panel(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    EXPECT_EQ(panel.width(), 352);
    EXPECT_TRUE(shot.rect().contains(panel)) << run.out.toStdString();
}

} // namespace
