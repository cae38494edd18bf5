// Photographs the main window in notes mode with the task overview in the note pane (run under
// Xvfb), over a temporary vault of a few notes: first the list, grouped by due date with the note of
// each row named below it, then the priority chip's pick list open over it, then the board. Writes
// OUT_DIR/task-overview-list.png, OUT_DIR/task-overview-pick.png and OUT_DIR/task-overview-board.png
// and prints the three sizes.
//   TZ=Europe/Berlin mirvo_task_overview_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/shell/MainView.h"
#include "ui/tasks/overview/TaskOverviewView.h"

#include <QApplication>
#include <QDate>

#include <cstdio>

using namespace mirvo;

namespace {

QByteArray day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
}

QString shoot(const QWidget &window, const QString &file)
{
    shot::settle(1200);
    return shot::shootNow(window, file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    Localization::setActiveLanguage(QStringLiteral("en"));

    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Projekt Atlas.md",
        "# Projekt Atlas\n\n- [ ] Angebot an [[Kunde Meier|Meier]] schicken >" + day(-3)
            + " !hoch\n- [/] Entwurf prüfen >" + day(0) + " 10:00-11:00\n- [ ] Team-Review vorbereiten >"
            + day(2) + " !mittel\n- [x] Kick-off protokollieren >" + day(-1) + "\n- [-] Alte Folien >"
            + day(-4) + "\n");
    test::writeFile(vault + "/Privat.md",
        "# Privat\n\n- [ ] Zahnarzt anrufen >" + day(0) + "\n- [ ] Urlaub planen >" + day(20)
            + "\n- [ ] Steuererklärung\n- [>] Auto zur Werkstatt >" + day(5) + "\n- [x] Einkaufen >" + day(0)
            + "\n");
    test::writeFile(vault + "/Inbox.md", "# Inbox\n\n- [ ] Buch zurückgeben !niedrig\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    MainView view(state);
    shot::showAtOrigin(view, QSize(1240, 780));
    state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::tasks));
    shot::settle(300);
    auto *overview = view.findChild<TaskOverviewView *>();
    if (!overview || !overview->isVisible())
        return 3;
    overview->setMode(TaskOverviewModel::Mode::list);
    overview->model().showDone = true;
    overview->refresh();
    const QString list = shoot(view, out + QStringLiteral("/task-overview-list.png"));
    overview->toolRow().chip(OverviewToolRow::ChipKind::priority)->click();
    shot::settle(300);
    if (!overview->popover())
        return 4;
    const QString pick = shoot(view, out + QStringLiteral("/task-overview-pick.png"));
    overview->popover()->close();
    overview->setMode(TaskOverviewModel::Mode::kanban);
    const QString board = shoot(view, out + QStringLiteral("/task-overview-board.png"));
    std::printf("%s %s %s\n", qPrintable(list), qPrintable(pick), qPrintable(board));
    return 0;
}
