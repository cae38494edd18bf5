// Photographs the calendar's set-up on a real X server (run under Xvfb), in German, over a
// temporary home: the setup card in planning mode, first with the calendar folder gone (asking,
// then told why), then with the folder back and calendars in three accounts to choose from; and
// the settings window's calendar pane scrolled to its end (reminder and colours).
// Writes OUT_DIR/calendar-setup-ask.png, calendar-setup-denied.png, calendar-setup-choice.png and
// settings-calendar-end.png, and prints their sizes.
//   mirvo_calendar_shot OUT_DIR
#include "ShotState.h"
#include "support/TestEnv.h"
#include "ui/planning/mode/PlanningDetail.h"
#include "ui/settings/CalendarSetupCard.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPushButton>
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
    const QString calendars = home.filePath("Kalender");
    test::ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", calendars.toUtf8());
    const QString vault = home.filePath("Notizen");
    test::writeFile(vault + "/Start.md", "# Start\n");

    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    Config config = state.config();
    config.targetCalendarName = QStringLiteral("Nirgends");
    state.updateConfig(config);
    // The folder was used and is gone now, as when its drive is not mounted.
    QDir(calendars).removeRecursively();
    state.setHasCalendarAccess(state.calendar().hasAccess());

    PlanningDetail detail(planningPortsOf(state), PlanningDetail::CalendarTab::week);
    shot::showAtOrigin(detail, QSize(720, 460));
    QStringList sizes;
    sizes << shot::shootNow(detail, *folder + QStringLiteral("/calendar-setup-ask.png"));

    detail.setupCard()->allowButton()->click();
    shot::turnUntil([&] { return detail.setupCard()->denied(); }, 3000);
    shot::settle(600);
    sizes << shot::shootNow(detail, *folder + QStringLiteral("/calendar-setup-denied.png"));

    for (const auto &[path, title] :
        { std::pair { "iCloud/arbeit", "Arbeit" }, std::pair { "iCloud/privat", "Privat" },
            std::pair { "Exchange/aufgaben", "Aufgaben" }, std::pair { "Lokal/mirvo", "Mirvo" } })
        test::writeFile(calendars + u'/' + QString::fromUtf8(path) + QStringLiteral("/displayname"), title);
    detail.setupCard()->allowButton()->click();
    shot::turnUntil([&] { return state.hasCalendarAccess(); }, 3000);
    shot::settle(600);
    sizes << shot::shootNow(detail, *folder + QStringLiteral("/calendar-setup-choice.png"));

    detail.hide();

    config = state.config();
    config.blockColorOwn = QStringLiteral("E0457B");
    config.blockAlarmMinutes = 15;
    state.updateConfig(config);
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state), SettingsWindow::calendar);
    shot::showAtOrigin(*window, QSize(780, 640));
    auto *column = window->pane(SettingsWindow::calendar)
                       ->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
    shot::settle(600);
    sizes << shot::shootNow(*window, *folder + QStringLiteral("/settings-calendar-end.png"));
    delete window;

    std::printf("%s\n", qPrintable(sizes.join(u' ')));
    return sizes.contains(QString()) ? 1 : 0;
}
