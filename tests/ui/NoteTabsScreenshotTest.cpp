#include "WindowShot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// `mirvo` opened with five notes: the tab bar over the editor holds a tab per note with the last
// one active, the tool row above shows the search button and the format menus. The picture stays
// in the build folder for a person to look at.
TEST(NoteTabsScreenshot, SeveralTabsTheFormatMenusAndTheSearch)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    const QStringList names { "Roadmap", "Website", "2026-07-13", "Einkauf", "Wochenplan" };
    QStringList args { "app" };
    for (const QString &name : names) {
        home.write("Notizen/" + name + ".md",
            ("# " + name + "\n\nText mit **fett** und ==markiert==.\n- [ ] Aufgabe für " + name + "\n")
                .toUtf8());
        args.append(home.filePath("Notizen/" + name + ".md"));
    }
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("note-tabs"), 0, log, args);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the window looks empty";
}

} // namespace
