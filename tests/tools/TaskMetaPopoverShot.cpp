// Photographs the task-meta popover over a note in the main view on a real X server (run under
// Xvfb), in German with Berlin's clock: the note opened, its first task's date chip clicked where
// the editor paints it. Writes OUT_DIR/task-meta-popover.png and prints its size and the popover's
// frame inside it ("WxH x,y,w,h").
//   TZ=Europe/Berlin mirvo_task_meta_popover_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/shell/MainView.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>

using namespace mirvo;

namespace {

void press(QWidget *target, QPointF at, QEvent::Type type)
{
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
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
    const QString vault = home.home.filePath("Vault");
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString note = vault + "/Projekt Stadtwerke.md";
    test::writeFile(note,
        ("# Projekt Stadtwerke\n\nNotizen aus dem Termin mit [[Jonas]].\n\n"
         "- [ ] Angebot schreiben >"
            + tomorrow
            + " 10:00-11:30 !hoch\n- [/] Zahlen prüfen\n- [x] Unterlagen anfordern\n\n"
              "## Offene Fragen\n\n- Wer übernimmt die Wartung?\n")
            .toUtf8());
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    MainView view(state);
    view.setWindowTitle(QStringLiteral("Mirvo"));
    view.resize(1240, 780);
    view.move(0, 0);
    view.show();
    shot::settle(600);
    state.note().open(note);
    shot::settle(800);

    CheckboxTextView *editor = view.findChild<CheckboxTextView *>();
    if (!editor || !editor->isVisible())
        return 3;
    const QString text = editor->normalizedText();
    const qsizetype chip = text.indexOf(QStringLiteral(">") + tomorrow);
    const auto rects = editor->hits().occupiedRects({ chip, 1 });
    if (chip < 0 || rects.isEmpty())
        return 4;
    const QPointF at = rects.first().center();
    press(editor->viewport(), at, QEvent::MouseButtonPress);
    press(editor->viewport(), at, QEvent::MouseButtonRelease);
    shot::settle(300);
    QWidget *panel = editor->popovers().panel();
    if (!panel)
        return 5;
    shot::settle(1500);
    const QRect frame = view.geometry();
    const QPixmap shot = shot::grab(view, frame, out + QStringLiteral("/task-meta-popover.png"));
    const QRect inside = panel->geometry().translated(-frame.topLeft());
    std::printf("%dx%d %d,%d,%d,%d\n", shot.width(), shot.height(), inside.x(), inside.y(), inside.width(),
        inside.height());
    return 0;
}
