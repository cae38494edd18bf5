// Photographs "Convert tasks to notes…" on a real X server (run under Xvfb), in German: a note
// with three task lines open in the note pane, the properties menu chosen, and the question it
// asks before anything is written. The question is answered "Abbrechen" afterwards, so the note
// stays as it is. Writes OUT_DIR/convert-tasks.png and prints the picture's size.
//   mirvo_convert_tasks_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/OpenNote.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PropertiesMenu.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
    test::writeFile(vault + "/Projekte/Umzug.md",
        "# Umzug\n\n- [ ] Kisten bestellen >2026-07-20 !hoch\n- [x] Kündigung schicken\n"
        "  - [ ] Zählerstand notieren\n\nNotizen zum Umzug.\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    EditorPane pane(notePanePortsOf(state));
    pane.setWindowTitle(QStringLiteral("Mirvo"));
    pane.resize(900, 620);
    pane.move(0, 0);
    pane.show();
    state.note().open(vault + "/Projekte/Umzug.md");
    shot::settle(500);

    QPixmap picture;
    QTimer::singleShot(0, &pane, [&] {
        shot::turnUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        shot::settle(1500);
        picture = shot::grab(pane, QRect(0, 0, 900, 620), out + QStringLiteral("/convert-tasks.png"));
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == L("Cancel"))
                    b->click();
            }
        }
    });
    PropertiesMenu &menu = pane.header().propertiesMenu();
    menu.follow();
    menu.convertTasks().trigger();
    std::printf("%dx%d\n", picture.width(), picture.height());
    return 0;
}
