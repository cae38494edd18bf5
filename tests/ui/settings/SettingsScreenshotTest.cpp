#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The settings window's transcription pane on a real X server (Xvfb), in German: the model rows
// with a download under way, then speaker identification. The pictures go to build/screenshots/
// for a person to look at; here it is only checked that they were taken.
TEST(SettingsScreenshot, TheTranscriptionPaneAndSpeakerIdentification)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no xvfb-run";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_SETTINGS_SHOT, "1024x768", { "settings-transcription", "settings-speakers" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    QStringList sizes;
    for (const char *name : { "settings-transcription", "settings-speakers" }) {
        const QImage shot = ShotTool::image(name);
        ASSERT_FALSE(shot.isNull()) << name;
        sizes << QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height());
    }
    EXPECT_EQ(run.out, sizes.join(u' '));
}

} // namespace
