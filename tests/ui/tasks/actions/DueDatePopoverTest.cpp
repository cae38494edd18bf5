// The due-date popover of the task menu over a temporary vault: the day it opens on, and what each
// of its controls writes into the task's line.
#include "TaskActionsRig.h"

#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DayCell.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/GroupTitle.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace mirvo {
namespace {

using test::TaskActionsRig;

// Opens the popover through the menu's "Choose date…", as a person does.
DueDatePopover *chooseDate(TaskActionsRig &rig, const QString &title)
{
    // The popover is fetched from the rig and not from the menu, because `menu` goes out of scope
    // on return while the tests go on using the popover. The result can be null, so callers assert
    // it before use.
    const auto menu = rig.menu(rig.task(title));
    test::choose(*menu, "date", "Choose date…");
    return rig.popover();
}

// A task line and the page and day the popover must open on. `month` is the first day of the page,
// since that is how the picker's month converts to a date: a task due 2026-08-03 expects
// 2026-08-01 here.
struct OpeningCase
{
    const char *name;
    const char *line;
    QDate month;
    QDate day;
};

class PopoverOpens : public testing::TestWithParam<OpeningCase>
{
};

TEST_P(PopoverOpens, OnTheTasksMonthAndDay)
{
    TaskActionsRig rig; // today is 2026-07-13
    rig.begin({ { "Plan.md", QByteArray(GetParam().line) + '\n' } });
    DueDatePopover *popover = chooseDate(rig, "Call Bob");
    ASSERT_TRUE(popover);
    // Page and selected day are checked apart, as a picker could select 3 August and still show
    // the page of July.
    EXPECT_EQ(popover->dayPicker()->month().date(), GetParam().month);
    EXPECT_EQ(popover->dayPicker()->date().date(), GetParam().day);
    EXPECT_EQ(popover->title()->title(), "Due date");
    QStringList chips;
    for (const Chip *chip : popover->quickDays())
        chips << chip->text();
    EXPECT_EQ(chips, QStringList({ "Today", "Tomorrow", "Next week" }));
    // The width is read from the window around the popover, not from the popover's own widget.
    EXPECT_GE(popover->window()->width(), DueDatePopover::kMinWidth);
}

// 30 February has the form of a date but is no day, so that task opens as an undated one does: on
// the page of July with today, the 13th, selected.
INSTANTIATE_TEST_SUITE_P(TaskActions, PopoverOpens,
    testing::Values(OpeningCase { "DueTheThirdOfNextMonth", "- [ ] Call Bob >2026-08-03", QDate(2026, 8, 1),
                        QDate(2026, 8, 3) },
        OpeningCase { "Undated", "- [ ] Call Bob", QDate(2026, 7, 1), QDate(2026, 7, 13) },
        OpeningCase {
            "DateThatIsNoDay", "- [ ] Call Bob >2026-02-30", QDate(2026, 7, 1), QDate(2026, 7, 13) }),
    test::rowName<OpeningCase>);

// The cell of a day in the picker's grid.
DayCell *cell(DueDatePopover &popover, QDate day)
{
    for (DayCell *c : popover.dayPicker()->cells())
        if (c->day().date() == day)
            return c;
    // A missing day is recorded with ADD_FAILURE because the fatal macros of GoogleTest return
    // without a value and cannot be used in a function that returns a pointer.
    ADD_FAILURE() << "no cell for " << day.toString(Qt::ISODate).toStdString();
    return nullptr;
}

struct ControlCase
{
    const char *name;
    const char *line;
    std::function<void(DueDatePopover &)> act;
    const char *written; // none: the line stays as it was
    const char *status; // the status line afterwards, empty when nothing was written
};

class PopoverControls : public testing::TestWithParam<ControlCase>
{
};

TEST_P(PopoverControls, WriteTheirDayAndClose)
{
    const ControlCase &c = GetParam();
    TaskActionsRig rig; // today is 2026-07-13
    // The second task is there to be left alone: the whole file is compared afterwards, so a write
    // that touched the neighbouring line would show.
    rig.begin({ { "Plan.md", QByteArray(c.line) + "\n- [ ] Other task\n" } });
    DueDatePopover *popover = chooseDate(rig, "Call Bob");
    ASSERT_TRUE(popover);

    c.act(*popover);

    // Without a `written` text the original line is expected back. The status then tells two cases
    // apart: Apply on a task already due 2026-08-03 leaves the same bytes but still reports the
    // day, while Cancel leaves an empty status.
    EXPECT_EQ(
        rig.read("Plan.md").toUtf8(), QByteArray(c.written ? c.written : c.line) + "\n- [ ] Other task\n");
    EXPECT_EQ(rig.statusText(), QString::fromUtf8(c.status));
    // The rig is asked again, since `popover` was fetched before the action that closes it.
    EXPECT_FALSE(rig.popover());
}

const auto apply = [](DueDatePopover &p) { p.applyCancel()->applyButton()->click(); };
const auto cancel = [](DueDatePopover &p) { p.applyCancel()->cancelButton()->click(); };
// The day is captured by value because the returned function runs in the test body, long after
// `pick` has returned. The same holds for the helpers below that take an argument.
const auto pick = [](QDate day) { return [day](DueDatePopover &p) { cell(p, day)->click(); }; };
const auto key = [](Qt::Key k) {
    return [k](DueDatePopover &p) {
        // The key goes to the widget that has the focus, as a real key press would, and to the
        // popover itself when nothing has it, since keyClick needs a widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p, k);
    };
};
// The index follows the order of the chips: 0 is Today, 1 Tomorrow and 2 Next week.
const auto quickDay = [](int i) { return [i](DueDatePopover &p) { p.quickDays().at(i)->click(); }; };
// Runs `a` and then `b` on the same open popover, so `a` must be a step that leaves it open, such
// as picking a day.
const auto then = [](std::function<void(DueDatePopover &)> a, std::function<void(DueDatePopover &)> b) {
    return [a, b](DueDatePopover &p) {
        a(p);
        b(p);
    };
};

// A day picked in the grid is only a draft: Apply or Return writes it, Cancel or Escape drops it.
// The chips and Clear date write at once. A new day keeps the hours 09:00-10:00, but clearing the
// date removes them too and leaves the priority word. Next week is seven days on, from 13 to 20
// July.
INSTANTIATE_TEST_SUITE_P(TaskActions, PopoverControls,
    testing::Values(ControlCase { "ApplyWithoutPickingUndated", "- [ ] Call Bob", apply,
                        "- [ ] Call Bob >2026-07-13", "Call Bob: due 2026-07-13" },
        ControlCase { "ApplyWithoutPickingDated", "- [ ] Call Bob >2026-08-03", apply, nullptr,
            "Call Bob: due 2026-08-03" },
        ControlCase { "PickThenApply", "- [ ] Call Bob >2026-08-03 09:00-10:00",
            then(pick(QDate(2026, 8, 5)), apply), "- [ ] Call Bob >2026-08-05 09:00-10:00",
            "Call Bob: due 2026-08-05" },
        ControlCase { "PickThenReturn", "- [ ] Call Bob", then(pick(QDate(2026, 7, 20)), key(Qt::Key_Return)),
            "- [ ] Call Bob >2026-07-20", "Call Bob: due 2026-07-20" },
        ControlCase { "PickThenCancel", "- [ ] Call Bob >2026-08-03", then(pick(QDate(2026, 8, 5)), cancel),
            nullptr, "" },
        ControlCase { "PickThenEscape", "- [ ] Call Bob", then(pick(QDate(2026, 7, 20)), key(Qt::Key_Escape)),
            nullptr, "" },
        ControlCase { "ChipToday", "- [ ] Call Bob >2026-08-03", quickDay(0), "- [ ] Call Bob >2026-07-13",
            "Call Bob: due 2026-07-13" },
        ControlCase { "ChipTomorrow", "- [ ] Call Bob", quickDay(1), "- [ ] Call Bob >2026-07-14",
            "Call Bob: due 2026-07-14" },
        ControlCase { "ChipNextWeek", "- [ ] Call Bob", quickDay(2), "- [ ] Call Bob >2026-07-20",
            "Call Bob: due 2026-07-20" },
        ControlCase { "ClearDate", "- [ ] Call Bob >2026-08-03 09:00-10:00 !hoch",
            [](DueDatePopover &p) { p.clearButton()->click(); }, "- [ ] Call Bob !hoch",
            "Call Bob: date removed" }),
    test::rowName<ControlCase>);

} // namespace
} // namespace mirvo
