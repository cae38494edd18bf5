#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// Whether a colour close to `want` appears anywhere in the picture's strip of columns.
bool hasColour(const QImage &shot, int fromX, int toX, const QColor &want)
{
    for (int y = 0; y < shot.height(); ++y)
        for (int x = fromX; x < std::min(toX, shot.width()); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 24 && std::abs(c.green() - want.green()) < 24
                && std::abs(c.blue() - want.blue()) < 24)
                return true;
        }
    return false;
}

// The library in its window (with the model card) and inline in the note pane, over recordings of
// every status, on a real X server (Xvfb). The pictures go to build/screenshots/ for a person to look
// at; here it is checked that both were taken and that the waveforms of the pending (coral) and the
// transcribed (mint) recordings reached the screen at the rows' left end.
TEST(RecordingsLibraryScreenshot, WindowAndInlineOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(
        MIRVO_RECORDINGS_LIBRARY_SHOT, "1280x800", { "recordings-window", "recordings-inline" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    for (const char *name : { "recordings-window", "recordings-inline" }) {
        const QImage shot = ShotTool::image(QString::fromUtf8(name));
        ASSERT_FALSE(shot.isNull()) << name;
        EXPECT_TRUE(hasColour(shot, 0, 40, QColor(0xFF, 0x5C, 0x57))) << name << ": no coral waveform";
        EXPECT_TRUE(hasColour(shot, 0, 40, QColor(0x34, 0xBF, 0xA3))) << name << ": no mint waveform";
    }
    EXPECT_EQ(ShotTool::image("recordings-window").size(), QSize(900, 520));
}

} // namespace
