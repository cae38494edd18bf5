// Photographs the task context menu and its due-date popover on a real X server (run under Xvfb),
// in German, over a temporary vault: a row-like strip for a task in a calendar block that links an
// existing note, its menu with the status submenu beside it (one lane renamed), then the popover as
// "Datum wählen …" opens it. Writes OUT_DIR/task-actions-menu.png and OUT_DIR/task-actions-date.png
// and prints the first picture's size.
//   mirvo_task_actions_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/LaneStyles.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/kit/Popover.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/actions/TaskActions.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <cstdio>

using namespace mirvo;

namespace {

QAction *itemNamed(const QMenu &menu, const QString &name)
{
    for (QAction *a : menu.actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv, shot::ShotDates::system);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Angebot.md", "# Angebot\n");
    test::writeFile(vault + "/Plan.md",
        "# Plan\n\n- [/] [[Angebot]] für die Stadtwerke !hoch >2026-07-14 09:00-10:30 <!-- evt:uid-1 -->\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    state.laneStyles().renameLane(TaskStatus::onHold, QStringLiteral("Wartet auf Anna"));
    if (state.tasks().all().isEmpty())
        return 3;
    const VaultTask task = state.tasks().all().first();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    shot::paintBackdrop(window);
    window.resize(760, 480);
    window.move(0, 0);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 20, 20, 20);
    // A strip in the place and size of a task row of the planning pane.
    auto *row
        = new QLabel(QStringLiteral("◐  Angebot für die Stadtwerke   ⌃  14. Juli 09:00–10:30"), &window);
    shot::keepDesktopColours(*row);
    row->setAutoFillBackground(true);
    row->setFixedSize(380, 30);
    row->setContentsMargins(10, 0, 10, 0);
    column->addWidget(row, 0, Qt::AlignTop | Qt::AlignLeft);
    window.show();
    shot::settle(300);

    // The menu where a right click on the row opens it, the status submenu beside its item.
    QMenu *menu = TaskActions::menu(taskPortsOf(state).actions(), task, row, row->rect());
    menu->popup(row->mapToGlobal(QPoint(40, 20)));
    shot::settle(300);
    if (QAction *status = itemNamed(*menu, QStringLiteral("status"))) {
        const QRect item = menu->actionGeometry(status);
        status->menu()->popup(menu->mapToGlobal(QPoint(menu->width() + 2, item.top())));
    }
    shot::settle(1500);
    const QPixmap first
        = shot::grab(window, window.geometry(), out + QStringLiteral("/task-actions-menu.png"));
    std::printf("%dx%d\n", first.width(), first.height());
    menu->close();
    delete menu;
    shot::settle(300);

    TaskActions::openDatePicker(taskPortsOf(state).actions(), task, row, row->rect());
    shot::settle(1500);
    QRect area = window.geometry();
    if (const auto *popover = row->findChild<Popover *>(QStringLiteral("dueDatePopover")))
        area = area.united(popover->geometry().adjusted(-10, -10, 10, 10));
    shot::grab(window, area, out + QStringLiteral("/task-actions-date.png"));
    return 0;
}
