#include "../../ShotTool.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Planning mode in the main view on a real X server (Xvfb): the week view with overlapping blocks,
// then the month view after a click on the Month tab. The pictures go to
// build/screenshots/week-view.png and month-view.png for a person to look at; here it is checked
// that both were taken at the window's size.
TEST(PlanningModeScreenshot, WeekAndMonthViewsOnARealScreen)
{
    if (!mirvo::test::ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    for (const char *name : { "/week-view.png", "/month-view.png" })
        QFile::remove(dir + QLatin1String(name));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    run.setProcessEnvironment(env);
    ASSERT_TRUE(mirvo::test::ShotTool::xvfb(
        run, QStringLiteral("1440x900"), { MIRVO_PLANNING_MODE_SHOT, dir }, 90000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    ASSERT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    const QImage week(dir + QStringLiteral("/week-view.png"));
    const QImage month(dir + QStringLiteral("/month-view.png"));
    ASSERT_FALSE(week.isNull());
    ASSERT_FALSE(month.isNull());
    EXPECT_EQ(out,
        QStringLiteral("%1x%2 %3x%4")
            .arg(week.width())
            .arg(week.height())
            .arg(month.width())
            .arg(month.height()));
    EXPECT_EQ(week.size(), month.size());
}

} // namespace
