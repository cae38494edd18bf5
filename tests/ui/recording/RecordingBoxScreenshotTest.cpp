#include "ui/ShotTool.h"
#include "ui/style/Brand.h"

#include <gtest/gtest.h>

using mirvo::Brand;
using mirvo::test::ShotTool;

namespace {

// Pixels of the box's area close to a colour.
int pixelsNear(const QImage &shot, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24
                && std::abs(c.blue() - colour.blue()) < 24;
        }
    }
    return n;
}

// A note with the recording box on a real X server (Xvfb): waiting, recording (level strip fed by
// a stand-in sound server), recording in German. The pictures go to build/screenshots/ for a
// person to look at; here the box is checked to be up, over the note, and drawn: one coral button
// while waiting, and the coral stop button plus the coral bars while recording.
TEST(RecordingBoxScreenshot, WaitingAndRecordingOverANote)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_RECORDING_BOX_SHOT, "1000x700",
        { "recording-box-ready", "recording-box-recording", "recording-box-recording-de" });
    ASSERT_TRUE(run.ok) << run.log.toStdString();

    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    std::vector<int> coral;
    for (const QString &line : lines) {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        EXPECT_EQ(f[1], "1") << "the box is up in " << f[0].toStdString();
        const QImage shot(f[0]);
        ASSERT_FALSE(shot.isNull()) << f[0].toStdString();
        const QRect box(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        ASSERT_TRUE(shot.rect().contains(box)) << line.toStdString();
        EXPECT_EQ(box.height(), 76);
        coral.push_back(pixelsNear(shot, box, Brand::coral()));
    }
    // Waiting: the start button's disc (30 across) is coral. Recording: the stop button, the
    // title, the border and the bars are.
    EXPECT_GT(coral[0], 400);
    EXPECT_GT(coral[1], coral[0] * 2);
    EXPECT_GT(coral[2], coral[0] * 2);
}

} // namespace
