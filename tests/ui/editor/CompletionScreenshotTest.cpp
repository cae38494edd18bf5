#include "ui/ShotTool.h"

#include <QSet>

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The completion list over a note on a real X server (Xvfb), the slash list and the note list
// after "[[". The pictures go to build/screenshots/ for a person to look at; here they are only
// checked for a list that was shown and drawn with rows in it.
TEST(CompletionScreenshot, ListsOverANoteOnARealScreen)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const ShotTool::Result run = ShotTool::run(MIRVO_COMPLETION_SHOT, "1200x800");
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    const QString &out = run.out;

    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    for (const QString &line : lines) {
        const QStringList f = line.split(u' ');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        EXPECT_EQ(f[1], "1") << "the list is up in " << f[0].toStdString();
        const QImage shot(f[0]);
        ASSERT_FALSE(shot.isNull()) << f[0].toStdString();
        const QRect list(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        ASSERT_TRUE(shot.rect().contains(list)) << line.toStdString();
        // Rows were drawn: the list holds more than one colour (text on its background).
        QSet<QRgb> colours;
        for (int y = list.top() + 6; y < list.bottom() - 6; y += 2) {
            for (int x = list.left() + 6; x < list.right() - 6; x += 2)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 8) << f[0].toStdString();
    }
}

} // namespace
