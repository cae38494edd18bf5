#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The cover picker on a real X server (Xvfb) with the mint preset as the note's cover and six
// found photos. The picture goes to build/screenshots/cover-picker.png for a person to look at;
// here it is only checked that every photo's picture arrived and the sheet was drawn at its size.
TEST(CoverPickerScreenshot, PresetsAndFoundPhotosOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_COVER_PICKER_SHOT, "1200x800", { "cover-picker" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    EXPECT_EQ(run.out, "6");
    const QImage shot = ShotTool::image("cover-picker");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(440, 580));
}

} // namespace
