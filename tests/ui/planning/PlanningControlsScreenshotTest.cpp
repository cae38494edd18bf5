#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The planning controls on a real X server (Xvfb): chips in each look in a flow layout, a quiet
// button and the day picker on a month with a daylight-saving change. The picture goes to
// build/screenshots/planning-controls.png for a person to look at; here it is only checked that
// it was taken at the window's size.
TEST(PlanningControlsScreenshot, ChipsQuietButtonAndDayPickerOnARealScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QFile::remove(dir + QStringLiteral("/planning-controls.png"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    run.setProcessEnvironment(env);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { "-a", "-s", "-screen 0 800x600x24", MIRVO_PLANNING_CONTROLS_SHOT, dir });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    const QImage shot(dir + QStringLiteral("/planning-controls.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 300);
}

} // namespace
