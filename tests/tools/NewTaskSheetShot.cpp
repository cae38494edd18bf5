// Photographs the new-task sheet on a real X server (run under Xvfb), in German with Berlin's clock,
// over a temporary vault and calendar folder: opened from the main view's toolbar, a title typed,
// today chosen as the date, the time applied and a priority picked; then once more with the time
// popover open. Writes OUT_DIR/new-task-sheet.png and OUT_DIR/new-task-sheet-time.png and prints
// both sizes.
//   TZ=Europe/Berlin mirvo_new_task_sheet_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/AppState.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/shell/MainView.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/sheet/NewTaskSheet.h"
#include "ui/tasks/sheet/NewTaskTimePopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

using namespace mirvo;
using Kind = NewTaskChipRow::Kind;

namespace {

// Drives the real main window by clicks, as a user would, and photographs the sheet that results.
// Each step opens a chip's popover, casts its content to the expected type and presses a button in
// it, with the event loop turned in between so that the popovers can open and close. The order
// matters, since the sheet has one current popover and each step reads whichever that is. A
// missing piece ends the run with a status of its own, from 3 to 8, which tells the step that
// failed.
QString shootArea(const QWidget &window, const QRect &area, const QString &file)
{
    const QPixmap shot = shot::grab(window, area, file);
    return QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height());
}

// A kind without a chip is passed over here; the callers notice because they check the popover
// afterwards.
void clickChip(NewTaskSheet &sheet, Kind kind)
{
    if (Chip *chip = sheet.chips()->chip(kind))
        chip->click();
    shot::settle(300);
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
    test::writeFile(vault + "/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    MainView view(state);
    // Shown before the search below, since a button in a hidden window never counts as visible.
    shot::showAtOrigin(view, QSize(1240, 780));

    QToolButton *newTask = nullptr;
    // Several buttons may bear this name, so only a visible one will do; if more than one is
    // visible, the last is taken.
    for (QToolButton *button : view.findChildren<QToolButton *>(QStringLiteral("New task")))
        if (button->isVisible())
            newTask = button;
    if (!newTask)
        return 3;
    newTask->click();
    shot::settle(500);
    // The sheet may exist without being open, so finding it is not enough.
    auto *sheet = view.findChild<NewTaskSheet *>();
    if (!sheet || !sheet->isVisible())
        return 4;
    // Centred across the view, with its top 200 above the middle: in a view of 1240 by 780 at the
    // origin the middle is (619, 389), which puts the top at 189.
    sheet->move(view.geometry().center() - QPoint(NewTaskSheet::kWidth / 2, 200));
    sheet->titleField()->setText(QStringLiteral("Werkstatt anrufen"));

    clickChip(*sheet, Kind::date);
    // The cast gives null both for other content and for none, so one check covers both cases.
    auto *date = sheet->popover() ? qobject_cast<TaskDatePopover *>(sheet->popover()->content()) : nullptr;
    if (!date)
        return 5;
    date->quickDayButtons().first()->click();
    shot::settle(300);
    clickChip(*sheet, Kind::time);
    auto *time = sheet->popover() ? qobject_cast<NewTaskTimePopover *>(sheet->popover()->content()) : nullptr;
    if (!time)
        return 6;
    // The time takes two clicks, a preset and then the apply button, where date and priority take
    // one each. The index needs at least two presets.
    time->presetButtons()[1]->click();
    time->buttons()->applyButton()->click();
    shot::settle(300);
    clickChip(*sheet, Kind::priority);
    auto *priority = sheet->popover() ? qobject_cast<PriorityList *>(sheet->popover()->content()) : nullptr;
    if (!priority)
        return 7;
    // An unchecked cast: the rows must be buttons, and there must be at least two.
    static_cast<QAbstractButton *>(priority->rows()[1])->click();
    shot::settle(1200);
    // A margin of 12 on each side makes the picture 24 wider and higher than the sheet's frame.
    const QRect frame = sheet->frameGeometry().adjusted(-12, -12, 12, 12);
    const QString first = shootArea(*sheet, frame, out + QStringLiteral("/new-task-sheet.png"));

    clickChip(*sheet, Kind::time);
    if (!sheet->popover())
        return 8;
    shot::settle(1200);
    // The smallest rectangle around both, so the picture grows only where the popover reaches
    // beyond the sheet. The first frame still holds, as the sheet is not moved in between.
    const QRect both = frame.united(sheet->popover()->frameGeometry().adjusted(-12, -12, 12, 12));
    const QString second = shootArea(*sheet, both, out + QStringLiteral("/new-task-sheet-time.png"));
    std::printf("%s %s\n", qPrintable(first), qPrintable(second));
    return 0;
}
