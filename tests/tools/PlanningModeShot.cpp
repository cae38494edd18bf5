// Photographs planning mode in the main view on a real X server (run under Xvfb), in German with
// Berlin's clock, over a temporary vault and calendar folder: the week view with three overlapping
// blocks on Tuesday, a short one, and blocks on other days; then, after a click on the Month tab,
// the month view of the same calendar with a crowded day. Writes OUT_DIR/week-view.png and
// OUT_DIR/month-view.png and prints both sizes.
//   TZ=Europe/Berlin mirvo_planning_mode_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "ui/planning/mode/PlanningDetail.h"
#include "ui/planning/mode/WeekView.h"
#include "ui/shell/MainView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>

#include <cstdio>

using namespace mirvo;

namespace {

void turnFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QDate monday = WeekView::startOfWeek(QDate::currentDate());
    const auto day
        = [&](int offset) { return monday.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); };
    test::writeFile(home.root + "/Work/team/displayname", "Team");
    int n = 0;
    const auto item = [&](int offset, const char *from, const char *to, const QString &title,
                          const QString &calendar = QStringLiteral("Lokal/mirvo")) {
        ++n;
        home.item(QStringLiteral("e%1.ics").arg(n), QStringLiteral("uid-%1").arg(n), title,
            day(offset) + u' ' + QLatin1String(from), day(offset) + u' ' + QLatin1String(to), {}, calendar);
    };
    item(0, "08:00", "09:00", QStringLiteral("Wochenplanung"));
    item(1, "09:00", "10:00", QStringLiteral("Angebot schreiben"));
    item(1, "09:15", "10:30", QStringLiteral("Review Website"), QStringLiteral("Work/team"));
    item(1, "09:30", "11:00", QStringLiteral("Anruf Kunde"));
    item(2, "13:00", "13:10", QStringLiteral("Kurz"));
    item(3, "10:00", "12:00", QStringLiteral("Workshop"), QStringLiteral("Work/team"));
    item(4, "15:00", "16:30", QStringLiteral("Steuer"));
    item(5, "07:00", "08:00", QStringLiteral("Laufen"));
    // More than a month cell of this window lists: the rest is counted.
    for (const char *at : { "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00", "19:00", "20:00" })
        item(1, at, at, QStringLiteral("Termin ") + QLatin1String(at));
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n");

    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    MainView view(state);
    view.setWindowTitle(QStringLiteral("Mirvo"));
    view.resize(1400, 860);
    view.move(20, 20);
    state.navigation().setEditorMode(EditorMode::planning);
    view.show();
    turnFor(1500);
    const QString week = shot::shootNow(view, out + QStringLiteral("/week-view.png"));

    auto *detail = view.findChild<PlanningDetail *>();
    if (!detail || !detail->tabButton(PlanningDetail::CalendarTab::month))
        return 3;
    detail->tabButton(PlanningDetail::CalendarTab::month)->click();
    turnFor(1000);
    const QString month = shot::shootNow(view, out + QStringLiteral("/month-view.png"));
    std::printf("%s %s\n", qPrintable(week), qPrintable(month));
    return 0;
}
