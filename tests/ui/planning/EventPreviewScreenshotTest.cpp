#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The event preview on a real X server (Xvfb): a time block with its task, location, weekly
// repetition, attendees and invitation on its card, and a read-only event of another calendar. The
// picture goes to
// build/screenshots/event-preview.png for a person to look at; here it is only checked that
// it was taken at the window's size.
TEST(EventPreviewScreenshot, ABlockWithItsTaskAndAReadOnlyEventOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_EVENT_PREVIEW_SHOT, "1024x900", { "event-preview" }, "Europe/Berlin");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("event-preview");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 300);
}

} // namespace
