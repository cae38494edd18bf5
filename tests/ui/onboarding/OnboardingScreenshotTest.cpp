#include "../ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The first start on a real X server (Xvfb), in German: the onboarding in the sidebar, then the
// "First steps" card at the sidebar's foot once a folder is adopted. The pictures go to
// build/screenshots/ for a person to look at; here it is checked that they were taken.
TEST(OnboardingScreenshot, OnboardingThenFirstSteps)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(
        MIRVO_ONBOARDING_SHOT, "1440x900", { "onboarding-sidebar", "first-steps", "first-steps-card" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage picture = ShotTool::image("onboarding-sidebar");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    EXPECT_FALSE(ShotTool::image("first-steps").isNull());
    EXPECT_FALSE(ShotTool::image("first-steps-card").isNull());
}

} // namespace
