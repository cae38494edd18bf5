#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The event preview on a real X server (Xvfb): a time block with its task, location, weekly
// repetition, attendees and invitation on its card, and a read-only event of another calendar. The
// picture goes to
// build/screenshots/event-preview.png for a person to look at; here it is only checked that
// it was taken at the window's size.
TEST(EventPreviewScreenshot, ABlockWithItsTaskAndAReadOnlyEventOnARealScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QFile::remove(dir + QStringLiteral("/event-preview.png"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    run.setProcessEnvironment(env);
    run.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { "-a", "-s", "-screen 0 1024x900x24", MIRVO_EVENT_PREVIEW_SHOT, dir });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    const QImage shot(dir + QStringLiteral("/event-preview.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 300);
}

} // namespace
