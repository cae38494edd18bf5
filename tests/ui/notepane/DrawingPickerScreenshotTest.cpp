#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The drawing picker on a real X server (Xvfb) over six drawings and a HEIC file without a
// decoder, one drawing chosen, and then the drawing window. The pictures go to
// build/screenshots/drawing-picker.png and drawing-preview.png for a person to look at; here it is
// only checked that every cell's thumbnail settled and both were drawn at their sizes.
TEST(DrawingPickerScreenshot, ThumbnailsOnARealScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    for (const char *name : { "/drawing-picker.png", "/drawing-preview.png" })
        QFile::remove(dir + QLatin1String(name));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { "-a", "-s", "-screen 0 1200x900x24", MIRVO_DRAWING_PICKER_SHOT, dir });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    EXPECT_EQ(out, "7");
    const QImage picker(dir + QStringLiteral("/drawing-picker.png"));
    ASSERT_FALSE(picker.isNull());
    EXPECT_EQ(picker.size(), QSize(720, 560));
    const QImage preview(dir + QStringLiteral("/drawing-preview.png"));
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(1000, 760));
}

} // namespace
