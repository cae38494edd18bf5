#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The clean-up sheet on a real X server (Xvfb): its setup screen, a review card and the
// confirmation. The pictures go to build/screenshots/task-cleanup-*.png for a person to look at;
// here it is checked that all three were taken, at the sizes the tool reports and no smaller than
// the sheet.
TEST(TaskCleanupScreenshot, SetupReviewAndConfirmOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const QStringList names { "task-cleanup-setup", "task-cleanup-review", "task-cleanup-confirm" };
    const ShotTool::Result run = ShotTool::run(MIRVO_TASK_CLEANUP_SHOT, "1024x768", names, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    QStringList sizes;
    for (const QString &name : names) {
        const QImage picture = ShotTool::image(name);
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_GE(picture.width(), 560);
        EXPECT_GE(picture.height(), 460);
        sizes.append(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    }
    EXPECT_EQ(run.out, sizes.join(u' '));
}

} // namespace
