#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The completion list over a note on a real X server (Xvfb), the slash list and the note list
// after "[[". The pictures go to build/screenshots/ for a person to look at; here they are only
// checked for a list that was shown and drawn with rows in it.
TEST(CompletionScreenshot, ListsOverANoteOnARealScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { "-a", "-s", "-screen 0 1200x800x24", MIRVO_COMPLETION_SHOT, dir });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();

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
