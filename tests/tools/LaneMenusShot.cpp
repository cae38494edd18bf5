// Photographs the lane menus on a real X server (run under Xvfb), in German, over a temporary
// configuration with a renamed and a recoloured lane and solid lane surfaces: the lanes menu with
// two hidden lanes, the submenu of the done lane and its colour choices beside it. Writes
// OUT_DIR/lane-menus.png and prints the picture's size.
//   mirvo_lane_menus_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/LaneStyles.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/tasks/lanes/LaneColorMenu.h"
#include "ui/tasks/lanes/LaneMenu.h"
#include "ui/tasks/lanes/LanesMenu.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv, shot::ShotDates::system);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Inbox.md", "# Inbox\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    state.laneStyles().renameLane(TaskStatus::onHold, QStringLiteral("Wartet auf Anna"));
    state.laneStyles().recolorLane(TaskStatus::done, QStringLiteral("34C759"));
    state.laneStyles().setLanesFilled(true);

    QString order = QStringLiteral("open,inProgress,onHold,done");
    const LaneBindings bindings { [&order] { return order; }, [&order](const QString &o) { order = o; },
        [](const QList<TaskStatus> &) {}, [](std::optional<TaskStatus>) {}, [](const QString &) {} };

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    window.resize(760, 460);
    window.move(0, 0);
    window.show();

    // The three levels side by side, as a person sees them with the pointer on "Erledigt" and then
    // on "Farbe".
    QMenu lanes;
    LanesMenu::fill(lanes, state.laneStyles(), bindings);
    lanes.popup(QPoint(20, 20));
    QMenu lane;
    LaneMenu::fill(lane, state.laneStyles(), bindings, TaskStatus::done);
    lane.popup(QPoint(20 + lanes.sizeHint().width() + 4, 60));
    QMenu colors;
    LaneColorMenu::fill(colors, state.laneStyles(), TaskStatus::done);
    colors.popup(QPoint(lane.geometry().right() + 4, 80));

    shot::settle(1500);
    const QRect area(0, 0, 760, 460);
    const QPixmap shot = shot::grab(window, area, out + QStringLiteral("/lane-menus.png"));
    std::printf("%dx%d\n", shot.width(), shot.height());
    return 0;
}
