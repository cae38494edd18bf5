// Photographs the settings window's own panes on a real X server (run under Xvfb), in German,
// over a temporary home: two vaults (the first with folders Projekte/Alt and an empty Archiv),
// calendars in two accounts plus a read-only one, new tasks going to an inbox in Projekte/Alt, and a
// stored key for the cover search.
// Writes OUT_DIR/settings-<pane>.png for storage, calendar, notes, labor and info, then
// settings-labor-lower.png with the lab pane scrolled to its end, and prints their sizes.
//   mirvo_settings_panes_shot OUT_DIR
#include "ShotState.h"
#include "support/TestEnv.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QApplication>
#include <QIcon>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &folder = app.target();
    if (!folder)
        return 2;

    test::TempHome home;
    const QString calendars = home.filePath("calendars");
    test::ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", calendars.toUtf8());
    for (const auto &[path, title, color] : { std::tuple { "iCloud/arbeit", "Arbeit", "#2864F0" },
             std::tuple { "iCloud/privat", "Privat", "#34BFA3" },
             std::tuple { "Exchange/aufgaben", "Aufgaben", "" },
             std::tuple { "Abos/feiertage", "Feiertage", "#FF9500" } }) {
        home.write(QStringLiteral("calendars/%1/displayname").arg(path), title);
        if (*color)
            home.write(QStringLiteral("calendars/%1/color").arg(path), color);
    }
    home.write("calendars/Abos/feiertage/.readonly", "");

    const QString vault = home.filePath("Notizen");
    test::writeFile(vault + "/Start.md", "# Start\n");
    test::writeFile(vault + "/Projekte/Website.md", "# Website\n");
    test::writeFile(vault + "/Projekte/Alt/2025.md", "# 2025\n");
    QDir(vault).mkpath(QStringLiteral("Archiv"));
    const QString team = home.filePath("Team");
    test::writeFile(team + "/Plan.md", "# Plan\n");

    shot::ShotState shotState(vault);
    Config config = shotState.state().config();
    config.vaults = QList<VaultConfig> {
        { QStringLiteral("6E1F1C0A-1B2C-4D3E-8F90-A1B2C3D4E5F6"), vault, QStringLiteral("Notizen"), false,
            std::nullopt, std::nullopt },
        { QStringLiteral("0B5D2E7F-9A8B-4C6D-8E1F-2A3B4C5D6E7F"), team, QStringLiteral("Team"), true,
            std::nullopt, std::nullopt },
    };
    config.targetCalendarName = QStringLiteral("Aufgaben");
    config.targetCalendarID = QStringLiteral("Exchange/aufgaben");
    config.visibleCalendarIDs
        = QStringList { QStringLiteral("iCloud/arbeit"), QStringLiteral("Exchange/aufgaben") };
    config.unsplashAccessKey = QStringLiteral("own-key-123");
    config.taskCapture = QStringLiteral("inbox");
    config.taskFolder = QStringLiteral("Projekte/Alt");
    config.updateFeed = QStringLiteral("file:///dev/null");
    shotState.state().updateConfig(config);

    SettingsWindow *window
        = SettingsWindow::open(settingsPortsOf(shotState.state()), SettingsWindow::storage);
    shot::showAtOrigin(*window, QSize(780, 640));
    QStringList sizes;
    for (const QString &pane : { SettingsWindow::storage, SettingsWindow::calendar, SettingsWindow::notes,
             SettingsWindow::lab, SettingsWindow::about }) {
        window->showPane(pane);
        shot::settle(900);
        sizes << shot::shootNow(*window, *folder + QStringLiteral("/settings-%1.png").arg(pane));
    }
    window->showPane(SettingsWindow::lab);
    auto *labScroll = window->pane(SettingsWindow::lab)->findChild<QScrollArea *>(QStringLiteral("labPane"));
    labScroll->verticalScrollBar()->setValue(labScroll->verticalScrollBar()->maximum());
    shot::settle(600);
    sizes << shot::shootNow(*window, *folder + QStringLiteral("/settings-labor-lower.png"));
    std::printf("%s\n", qPrintable(sizes.join(u' ')));
    delete window;
    return sizes.contains(QString()) ? 1 : 0;
}
