#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The question "Convert tasks to notes…" asks over the note pane, on a real X server (Xvfb), in
// German. The picture goes to build/screenshots/convert-tasks.png for a person to look at; here
// it is only checked that it was taken.
TEST(ConvertTasksScreenshot, TheQuestionOverTheNotePane)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_CONVERT_TASKS_SHOT, "900x620", { "convert-tasks" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("convert-tasks");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
}

} // namespace
