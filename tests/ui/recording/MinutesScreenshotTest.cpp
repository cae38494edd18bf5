#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// A note with its minutes above the transcript, in English and German, on a real X server (Xvfb).
// The pictures go to build/screenshots/ for a person to look at; here they are checked to be taken
// and to hold more than a blank page.
TEST(MinutesScreenshot, BlockAboveTheTranscript)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run
        = ShotTool::run(MIRVO_MINUTES_SHOT, "1000x700", { "minutes-block", "minutes-block-de" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    for (const char *name : { "minutes-block", "minutes-block-de" }) {
        const QImage shot = ShotTool::image(QString::fromLatin1(name));
        ASSERT_FALSE(shot.isNull()) << name;
        // Text was drawn: the picture holds many colours, not one background.
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3) {
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 20) << name;
    }
}

} // namespace
