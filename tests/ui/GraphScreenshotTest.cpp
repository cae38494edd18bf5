#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

namespace {

// `mirvo` under Xvfb with the link graph switched on: the keyboard walks down to "Links" and the
// pane shows the graph of a small vault of linked notes with tags and one missing note. The
// picture stays in the build folder for a person to look at.
TEST(GraphScreenshot, ShowsTheLinkGraphOfAVault)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Projekte/Roadmap.md", "# Roadmap\nNach [[Website]] und [[Budget]] #projekt\n");
    home.write("Notizen/Projekte/Website.md", "# Website\nSiehe [[Roadmap]], [[Design]] #projekt #web\n");
    home.write("Notizen/Projekte/Design.md", "# Design\n[[Website]] [[Farben]] #web\n");
    home.write("Notizen/Projekte/Budget.md", "# Budget\n[[Roadmap]] [[Angebot]]\n");
    home.write("Notizen/Kunden/Angebot.md", "# Angebot\n[[Budget]] [[Kunde Meier]] #kunde\n");
    home.write("Notizen/Kunden/Kunde Meier.md", "# Kunde Meier\n[[Angebot]] [[Besprechung]] #kunde\n");
    home.write("Notizen/Journal/Besprechung.md", "# Besprechung\n[[Kunde Meier]] [[Roadmap]] [[Idee]]\n");
    home.write("Notizen/Journal/2026-07-13.md", "# Montag\n[[Besprechung]] #idee\n");
    home.write("Notizen/Inbox.md", "- [ ] Milch kaufen\n");
    mirvo::test::ScopedEnv configDir("MIRVO_CONFIG_DIR", home.filePath("conf").toUtf8());
    mirvo::test::ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", home.filePath("calendars").toUtf8());
    mirvo::test::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    home.write("conf/config.json",
        QStringLiteral(
            R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60,"graphEnabled":true})")
            .arg(vault)
            .toUtf8());

    const QString out = QStringLiteral(MIRVO_BUILD_DIR "/screenshots/link-graph.png");
    QDir().mkpath(QFileInfo(out).path());
    QFile::remove(out);

    // Down three times from the top: Tasks, Recordings, Links.
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb,
        { "-a", "-s", "-screen 0 1440x900x24", "sh", "-c",
            R"("$0" & app=$!; "$1" "$2" Mirvo 3; status=$?; kill $app; wait $app; exit $status)",
            MIRVO_BINARY, MIRVO_SCREEN_GRAB, out });
    ASSERT_TRUE(run.waitForFinished(90000)) << run.readAll().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    const QImage shot(out);
    ASSERT_FALSE(shot.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 5)
        for (int x = shot.width() / 3; x < shot.width(); x += 5)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the graph pane looks empty";
}

} // namespace
