#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

namespace {

// `mirvo` on a small vault under Xvfb: the window shows the vault tree, the tags and, after the
// keyboard walks down onto a folder, that folder's list. The picture stays in the build
// folder for a person to look at.
TEST(WindowScreenshot, ShowsTreeTagsAndAFolderList)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n- [ ] Entwurf #projekt @anna\n");
    home.write("Notizen/Projekte/Website.md", "# Website\nStand #projekt #web\n");
    home.write("Notizen/Journal/2026-07-13.md", "# Montag\nMit @ben gesprochen #idee\n");
    home.write("Notizen/Inbox.md", "- [ ] Milch kaufen\n");
    mirvo::test::ScopedEnv configDir("MIRVO_CONFIG_DIR", home.filePath("conf").toUtf8());
    mirvo::test::ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", home.filePath("calendars").toUtf8());
    mirvo::test::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    home.write("conf/config.json",
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault)
            .toUtf8());

    const QString out = QStringLiteral(MIRVO_BUILD_DIR "/screenshots/main-window.png");
    QDir().mkpath(QFileInfo(out).path());
    QFile::remove(out);

    // Down ten times from the top walks over the fixed rows into the vault, onto one of its folders.
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb,
        { "-a", "-s", "-screen 0 1440x900x24", "sh", "-c",
            R"("$0" & app=$!; "$1" "$2" Mirvo 10; status=$?; kill $app; wait $app; exit $status)",
            MIRVO_BINARY, MIRVO_SCREEN_GRAB, out });
    ASSERT_TRUE(run.waitForFinished(90000)) << run.readAll().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    const QImage shot(out);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(1440, 900));
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the window looks empty";
}

} // namespace
