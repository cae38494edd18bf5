#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The drawing picker on a real X server (Xvfb) over six drawings and a HEIC file without a
// decoder, one drawing chosen, and then the drawing window. The pictures go to
// build/screenshots/drawing-picker.png and drawing-preview.png for a person to look at; here it is
// only checked that every cell's thumbnail settled and both were drawn at their sizes.
TEST(DrawingPickerScreenshot, ThumbnailsOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_DRAWING_PICKER_SHOT, "1200x900", { "drawing-picker", "drawing-preview" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    EXPECT_EQ(run.out, "7");
    const QImage picker = ShotTool::image("drawing-picker");
    ASSERT_FALSE(picker.isNull());
    EXPECT_EQ(picker.size(), QSize(720, 560));
    const QImage preview = ShotTool::image("drawing-preview");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(1000, 760));
}

} // namespace
