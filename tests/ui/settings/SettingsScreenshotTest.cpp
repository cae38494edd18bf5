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
        GTEST_SKIP() << "no Xvfb";
    const QStringList names = { "settings-transcription", "settings-speakers" };
    const ShotTool::Result run = ShotTool::run(MIRVO_SETTINGS_SHOT, "1024x768", names);
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    ShotTool::expectPrintedSizes(run, names);
}

} // namespace
