#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The "AI Connection" pane on a real X server (Xvfb), in German, after a self-test of the real
// server. The picture goes to build/screenshots/settings-ai-connection.png for a person to look
// at; here it is only checked that it was taken.
TEST(AiConnectionScreenshot, ThePaneAfterASelfTest)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_AI_CONNECTION_SHOT, "1024x1024", { "settings-ai-connection" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("settings-ai-connection");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
}

} // namespace
