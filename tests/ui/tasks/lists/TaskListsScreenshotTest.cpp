#include "../../WindowShot.h"
#include "ui/style/Brand.h"

#include <QDate>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

// Notes mode with a note open and the planning panel beside it: the Today tab's overdue group,
// coral, above today's tasks. The picture stays in build/screenshots/task-lists-pane.png.
TEST(TaskListsScreenshot, PanelShowsOverdueAndTodayBesideTheNote)
{
    if (!WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";
    TempHome home;
    const QString vault = home.filePath("Notizen");
    auto day
        = [](int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd").toUtf8(); };
    home.write("Notizen/Woche.md",
        "# Woche\n\nWas diese Woche ansteht.\n\n- [ ] Angebot an [[Kunde Meier|Meier]] schicken >" + day(-2)
            + " !hoch\n- [/] Steuererklärung fertig machen >" + day(-1) + "\n- [ ] Zahnarzt anrufen >"
            + day(0) + " 9:00-9:30\n- [ ] Einkaufen >" + day(0) + "\n- [ ] Urlaub planen\n");
    home.write("Notizen/Projekt.md", "# Projekt\n\n- [ ] Entwurf prüfen >" + day(-5) + " !mittel\n");
    QString log;
    // Without automatic blocking: the vault is new to the window, which would first ask whether its
    // timed task goes into the calendar, and the question would stand over the panel.
    const QImage shot = WindowShot::take(home,
        QStringLiteral(
            R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60,"autoBlockTasks":false})")
            .arg(vault),
        QStringLiteral("task-lists-pane"), 0, log, { "app", home.filePath("Notizen/Woche.md") });
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));

    // The overdue header's coral stands in the panel at the right.
    int coral = 0;
    const QColor c = Brand::coral();
    for (int y = 0; y < 400; ++y) {
        for (int x = 1000; x < 1440; ++x) {
            const QColor p = shot.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue())
                < 40)
                ++coral;
        }
    }
    EXPECT_GT(coral, 5);
}

} // namespace
} // namespace mirvo::test
