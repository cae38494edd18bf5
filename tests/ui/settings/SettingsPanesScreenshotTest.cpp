#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The settings window's storage, calendar, notes, lab (its top and its end) and about panes on a
// real X server (Xvfb), in German. The pictures go to build/screenshots/ for a person to look at;
// here it is only checked that they were taken.
TEST(SettingsPanesScreenshot, EveryOwnPane)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const QStringList names = { "settings-storage", "settings-calendar", "settings-notes", "settings-labor",
        "settings-info", "settings-labor-lower" };
    const ShotTool::Result run = ShotTool::run(MIRVO_SETTINGS_PANES_SHOT, "1024x768", names);
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    ShotTool::expectPrintedSizes(run, names);
}

} // namespace
