#include "WindowShot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// `mirvo` under Xvfb with the link graph switched on: the keyboard walks down to "Links" and the
// pane shows the graph of a small vault of linked notes with tags and one missing note. The
// picture stays in the build folder for a person to look at.
TEST(GraphScreenshot, ShowsTheLinkGraphOfAVault)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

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
    // Down three times from the top: Tasks, Recordings, Links.
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(
            R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60,"graphEnabled":true})")
            .arg(vault),
        QStringLiteral("link-graph"), 3, log);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 5)
        for (int x = shot.width() / 3; x < shot.width(); x += 5)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the graph pane looks empty";
}

} // namespace
