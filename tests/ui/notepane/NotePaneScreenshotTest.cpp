#include "../WindowShot.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A note with a cover colour, an emoji and tasks kept off the lists, opened in the window under
// Xvfb: the banner with the emoji tile over its lower edge, the emoji row, the meta line and the
// footer with the note's path. The picture stays in the build folder for a person to look at.
TEST(NotePaneScreenshot, CoverEmojiMetaLineAndFooter)
{
    if (!mirvo::test::WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    mirvo::test::TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Projekte/Roadmap.md",
        "---\ncover: color:sunset\nemoji: 🚀\naufgaben: nein\n---\n# Roadmap\n\n- [ ] Entwurf schreiben\n"
        "- [x] Kickoff\n\nNächste Schritte mit **Anna** klären.\n");
    QString log;
    const QImage shot = mirvo::test::WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("note-pane"), 0, log, { "app", home.filePath("Notizen/Projekte/Roadmap.md") });
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
}

} // namespace
