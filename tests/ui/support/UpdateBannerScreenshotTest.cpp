#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The main window on a real X server (Xvfb) with the feedback request and the update offer at the
// foot of the sidebar. The picture goes to build/screenshots/update-banner.png for a person to look
// at; here it is checked that it was taken at the size the tool reports.
TEST(UpdateBannerScreenshot, SidebarWithTheOffer)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_UPDATE_BANNER_SHOT, "1440x900", { "update-banner" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage picture = ShotTool::image("update-banner");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
}

} // namespace
