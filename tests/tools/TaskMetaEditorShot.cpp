// Photographs the task meta editor on a real X server (run under Xvfb), in German: the panel open
// on a timed task of high priority due tomorrow, then the same panel with its time popover open.
// Writes OUT_DIR/task-meta-editor.png and OUT_DIR/task-meta-editor-time.png and prints the first
// picture's size.
//   TZ=Europe/Berlin mirvo_task_meta_editor_shot OUT_DIR
#include "core/calendar/CalendarService.h"
#include "core/tasks/TaskMeta.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/TaskMetaChips.h"
#include "ui/tasks/TaskMetaEditor.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QHBoxLayout>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const TaskMeta meta
        = TaskMeta::parse(QStringLiteral("!hoch >") + tomorrow + QStringLiteral(" 10:00-11:30"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    shot::paintBackdrop(window);
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    auto *editor = new TaskMetaEditor(
        meta, QStringLiteral("Angebot für die Stadtwerke schreiben und mit Jonas abstimmen"), 48,
        [](const TaskMeta &) {}, [] {}, &window);
    shot::keepDesktopColours(*editor);
    row->addWidget(editor, 0, Qt::AlignTop | Qt::AlignLeft);

    window.move(30, 30);
    window.show();
    window.adjustSize();
    shot::shootInside(window, out + QStringLiteral("/task-meta-editor.png"));

    // The popover opens below the time chip and may reach past the window: photograph both.
    window.resize(window.width() + 200, window.height() + 40);
    shot::settle(300);
    editor->chips()->openTime();
    shot::settle(1500);
    QRect area = window.geometry();
    if (const Popover *popover = editor->chips()->popover())
        area = area.united(popover->geometry().adjusted(-10, -10, 10, 10));
    const QPixmap second = shot::grab(window, area, out + QStringLiteral("/task-meta-editor-time.png"));
    std::fprintf(stderr, "%dx%d\n", second.width(), second.height());
    return 0;
}
