#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The question before a recording is played the first time, on a real X server (Xvfb), in German.
// The picture goes to build/screenshots/media-player.png for a person to look at; here it is only
// checked that it was taken.
TEST(MediaPlayerScreenshot, TheQuestionWithItsPlayers)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_MEDIA_PLAYER_SHOT, "640x360", { "media-player" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("media-player");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
}

} // namespace
