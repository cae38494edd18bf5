#include "../ShotTool.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A day column of event blocks on a real X server (Xvfb): an ended block, an overdue and a finished
// task's block, another calendar's event beside an own block it overlaps, a short block and one in
// the middle of a move. The picture goes to build/screenshots/event-blocks.png for a person to look
// at; here it is only checked that it was taken at the column's size.
TEST(EventBlocksScreenshot, AColumnOfBlocksInEveryLookOnARealScreen)
{
    if (!mirvo::test::ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    QFile::remove(dir + QStringLiteral("/event-blocks.png"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    run.setProcessEnvironment(env);
    ASSERT_TRUE(mirvo::test::ShotTool::xvfb(
        run, QStringLiteral("1024x900"), { MIRVO_EVENT_BLOCKS_SHOT, dir }, 60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    const QImage shot(dir + QStringLiteral("/event-blocks.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(out, QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()));
    EXPECT_GE(shot.height(), 500);
}

} // namespace
