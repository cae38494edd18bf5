// Photographs the event preview on a real X server (run under Xvfb), in German with Berlin's
// clock, over a temporary vault and calendar folder: on its card, a time block of the target
// calendar linked to a task line, with a location, a weekly repetition, attendees and an
// invitation; beside it a weekly event of another calendar, read-only. Writes
// OUT_DIR/event-preview.png and prints the picture's size.
//   TZ=Europe/Berlin mirvo_event_preview_shot OUT_DIR
#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/planning/EventPreviewCard.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/shell/PlanningPortsOf.h"

#include "ShotState.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>

using namespace mirvo;
using mirvo::test::writeFile;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    writeFile(home.root + "/Work/team/displayname", "Team");
    writeFile(home.root + "/Work/team/color", "#34C759");
    home.item("block.ics", "uid-block", "Angebot schreiben", today + " 10:00", today + " 11:30",
        "LOCATION:Büro 3.14\nRRULE:FREQ=WEEKLY\n"
        "ATTENDEE;CN=Anna Berg:mailto:anna@example.org\nATTENDEE;CN=Jonas Keller:mailto:jonas@example.org\n"
        "ATTENDEE:mailto:lea@example.org\n"
        "DESCRIPTION:Bitte vorher die Zahlen aus dem dritten Quartal ansehen. Wir gehen das Angebot Punkt "
        "für Punkt durch\\, klären offene Fragen zum Umfang und legen fest\\, wer bis Freitag welche "
        "Abschnitte schreibt. Die Vorlage liegt im Projektordner\\, die Preisliste im Anhang der letzten "
        "Mail. Einwahl: https://meet.example.org/angebot");
    home.item("team.ics", "uid-team", "Teamrunde Entwicklung", today + " 14:00", today + " 15:00",
        "LOCATION:Raum Nord\nRRULE:FREQ=WEEKLY\nATTENDEE;CN=Mara Lang:mailto:mara@example.org\n"
        "DESCRIPTION:Wöchentlicher Abgleich: Stand der Aufgaben\\, Blocker\\, nächste Schritte.",
        "Work/team");
    const QString vault = home.home.filePath("Vault");
    writeFile(vault + "/Projekte/Angebot.md",
        ("# Angebot\n\n- [/] Angebot schreiben !hoch >" + today + " 10:00-11:30 <!-- evt:uid-block -->\n")
            .toUtf8());

    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    CalendarService &service = shotState.service();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    shot::paintBackdrop(window);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(24);
    const auto block = service.findEvent("uid-block@" + today);
    const auto team = service.findEvent("uid-team@" + today);
    if (!block || !team)
        return 3;
    auto *card = new EventPreviewCard(eventPortsOf(state), *block, 60, &window);
    shot::keepDesktopColours(*card);
    row->addWidget(card, 0, Qt::AlignTop);
    auto *readOnly = new EventPreviewCard(eventPortsOf(state), *team, 200, &window);
    shot::keepDesktopColours(*readOnly);
    row->addWidget(readOnly, 0, Qt::AlignTop);

    window.move(30, 30);
    window.show();
    window.adjustSize();
    shot::shootInside(window, out + QStringLiteral("/event-preview.png"));
    return 0;
}
