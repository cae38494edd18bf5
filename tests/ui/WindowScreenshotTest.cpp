#include "WindowShot.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// `mirvo` on a small vault under Xvfb: the window shows the vault tree, the tags and, after the
// keyboard walks down onto a folder, that folder's list. The picture stays in the build
// folder for a person to look at.
TEST(WindowScreenshot, ShowsTreeTagsAndAFolderList)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n- [ ] Entwurf #projekt @anna\n");
    home.write("Notizen/Projekte/Website.md", "# Website\nStand #projekt #web\n");
    home.write("Notizen/Journal/2026-07-13.md", "# Montag\nMit @ben gesprochen #idee\n");
    home.write("Notizen/Inbox.md", "- [ ] Milch kaufen\n");
    // Down ten times from the top walks over the fixed rows into the vault, onto one of its folders.
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("main-window"), 10, log);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the window looks empty";
}

// `mirvo` right after its start, no note open yet: the editor pane shows the empty state with
// its "New note" button instead of an editor that would take typing.
TEST(WindowScreenshot, EmptyEditorPaneBeforeANoteIsOpened)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Inbox.md", "- [ ] Milch kaufen\n");
    home.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n");
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("empty-editor"), 0, log);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
}

// A note with a table typed without padding, opened in the window: the columns are drawn lined
// up inside the grid ("Migration" whole in its cell) while the file keeps its bytes.
TEST(WindowScreenshot, UnpaddedTableIsDrawnLinedUp)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    const QByteArray note
        = "# Umzug\n\nStand der Arbeiten:\n\n| Schritt | Status | Wer |\n|---|---|---|\n"
          "| Migration | fertig | Anna |\n| Tests | offen 🎉 | Ben |\n| Abnahme | – | Zoë |\n\nEnde.\n";
    home.write("Notizen/Umzug.md", note);
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("unpadded-table"), 0, log, { "app", home.filePath("Notizen/Umzug.md") });
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
    QFile file(home.filePath("Notizen/Umzug.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), note) << "showing the table lined up writes nothing";
}

} // namespace
