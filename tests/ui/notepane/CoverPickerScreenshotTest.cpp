#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The cover picker on a real X server (Xvfb) with the mint preset as the note's cover and six
// found photos. The picture goes to build/screenshots/cover-picker.png for a person to look at;
// here it is only checked that every photo's picture arrived and the sheet was drawn at its size.
TEST(CoverPickerScreenshot, PresetsAndFoundPhotosOnARealScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QFile::remove(dir + QStringLiteral("/cover-picker.png"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { "-a", "-s", "-screen 0 1200x800x24", MIRVO_COVER_PICKER_SHOT, dir });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    EXPECT_EQ(out, "6");
    const QImage shot(dir + QStringLiteral("/cover-picker.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(440, 580));
}

} // namespace
