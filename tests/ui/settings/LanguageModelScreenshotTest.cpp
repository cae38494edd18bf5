#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The language model's settings on a real X server (Xvfb), in German. The picture goes to
// build/screenshots/settings-language-model.png for a person to look at; here it is only checked
// that it was taken.
TEST(LanguageModelScreenshot, TheThreeSections)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_LANGUAGE_MODEL_SETTINGS_SHOT, "620x720", { "settings-language-model" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QImage shot = ShotTool::image("settings-language-model");
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(run.out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
}

} // namespace
