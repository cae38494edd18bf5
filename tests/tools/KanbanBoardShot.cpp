// Photographs the Kanban board alone on a real X server (run under Xvfb), in German, over a small
// vault: open, in-progress and on-hold tasks with priorities, dates, a linked time block, an
// aliased link and a task note; the delegated lane empty with its placeholder; done and cancelled
// folded into strips; the in-progress lane recoloured. Writes OUT_DIR/kanban-board.png and prints
// the picture's size.
//   mirvo_kanban_board_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/LaneStyles.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/kanban/KanbanBoardView.h"

#include <QApplication>
#include <QVBoxLayout>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    const auto day = [](int offset) {
        return CalendarService::formatDate(QDate::currentDate().addDays(offset)).toUtf8();
    };
    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Projekt.md",
        "# Projekt\n\n- [ ] Anna anrufen !hoch\n- [ ] Budget prüfen >" + day(-1)
            + " 14:00-15:30 !höchste\n- [ ] Lies [[Projekt X|den Plan]] und gib Rückmeldung an das Team >"
            + day(5) + "\n- [ ] Saal für das Sommerfest buchen !niedrig\n- [/] Entwurf schreiben >" + day(0)
            + " 9:00-10:30 <!-- evt:EV-1 -->\n- [/] Review vorbereiten !mittel\n- [x] Rechnung schicken\n- "
              "[x] Angebot "
              "prüfen\n- [-] Workshop absagen\n");
    test::writeFile(vault + "/Aufgaben/Quartalsbericht.md",
        "---\ntyp: aufgabe\nstatus: in-arbeit\nfaellig: " + day(3) + "\nprio: mittel\n---\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    state.laneStyles().recolorLane(TaskStatus::inProgress, QStringLiteral("AF52DE"));

    QString order = QStringLiteral("open,inProgress,onHold,done,cancelled");
    LaneBindings bindings;
    bindings.laneOrder = [&order] { return order; };
    bindings.setLaneOrder = [&order](const QString &o) { order = o; };
    bindings.setCollapsed = [](const QList<TaskStatus> &) {};
    bindings.setRenaming = [](std::optional<TaskStatus>) {};
    bindings.setDraftName = [](const QString &) {};

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new KanbanBoardView(taskPortsOf(state), bindings, &window);
    board->setCollapsed({ TaskStatus::done, TaskStatus::cancelled });
    board->setTasks(state.tasks().all());
    layout->addWidget(board);
    window.resize(940, 560);
    window.move(0, 0);
    window.show();

    shot::settle(1500);
    const QPixmap picture
        = shot::grab(window, QRect(0, 0, 940, 560), out + QStringLiteral("/kanban-board.png"));
    std::printf("%dx%d\n", picture.width(), picture.height());
    return 0;
}
