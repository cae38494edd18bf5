#include "TaskMetaEditorRig.h"

#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/DayCell.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/DurationRow.h"
#include "ui/kit/QuietButton.h"
#include "ui/kit/UpArrow.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/TaskMetaArrow.h"
#include "ui/tasks/TaskMetaTimePopover.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::TaskMetaEditorRig;
using Kind = mirvo::TaskMetaChips::Kind;

namespace {

struct KeyRow
{
    const char *name;
    Qt::Key key;
    int applies;
    int closes;
};

class PanelKeys : public testing::TestWithParam<KeyRow>
{
};

// Return is Apply and Escape is Cancel wherever the focus stands in the panel.
TEST_P(PanelKeys, AnswerWithTheCallbacks)
{
    const KeyRow &row = GetParam();
    TaskMetaEditorRig rig(">2026-07-13 09:00 !hoch");
    ASSERT_TRUE(rig.activated);
    rig.chip(Kind::date)->setFocus();
    QTest::keyClick(rig.chip(Kind::date), row.key);
    EXPECT_EQ(rig.applies, row.applies);
    EXPECT_EQ(rig.closes, row.closes);
    if (row.applies) {
        EXPECT_EQ(rig.applied->markdown(), "!hoch >2026-07-13 09:00-10:00");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelKeys,
    testing::Values(KeyRow { "Return", Qt::Key_Return, 1, 0 }, KeyRow { "Enter", Qt::Key_Enter, 1, 0 },
        KeyRow { "Escape", Qt::Key_Escape, 0, 1 }),
    [](const testing::TestParamInfo<KeyRow> &row) { return std::string(row.param.name); });

// In the time popover the same keys answer for the popover only: Return takes the start, Escape
// drops it, and the panel stays open either way.
TEST(TimePopoverKeys, BelongToThePopover)
{
    TaskMetaEditorRig rig(">2026-07-13 09:00-10:00");
    ASSERT_TRUE(rig.activated);
    auto *time = rig.open<TaskMetaTimePopover>(Kind::time);
    ASSERT_TRUE(time);
    time->startEdit()->setTime(QTime(14, 30));
    time->startEdit()->setFocus();
    QTest::keyClick(time->startEdit(), Qt::Key_Escape);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.previewText(), ">2026-07-13 09:00-10:00");

    time = rig.open<TaskMetaTimePopover>(Kind::time);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->startEdit()->time(), QTime(9, 0));
    time->startEdit()->setTime(QTime(14, 30));
    time->startEdit()->setFocus();
    QTest::keyClick(time->startEdit(), Qt::Key_Return);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.previewText(), ">2026-07-13 14:30-15:30");
    EXPECT_EQ(rig.chip(Kind::time)->text(), "14:30 · 60 min");
    EXPECT_EQ(rig.applies, 0);
    EXPECT_EQ(rig.closes, 0);
}

// A task without a date cannot get a time, shows "no date" and offers no Remove date.
TEST(EditorWithoutDate, OffersOnlyDateAndPriority)
{
    TaskMetaEditorRig rig("!hoch");
    EXPECT_FALSE(rig.chip(Kind::time)->isEnabled());
    EXPECT_EQ(rig.chip(Kind::time)->text(), "+ Time");
    EXPECT_EQ(rig.chip(Kind::date)->text(), "+ Date");
    EXPECT_EQ(rig.chip(Kind::date)->style(), Chip::Style::empty);
    EXPECT_EQ(rig.editor->preview()->pill(), nullptr);
    EXPECT_TRUE(rig.editor->preview()->noDate()->isVisible());
    EXPECT_FALSE(rig.editor->removeDateButton()->isVisible());
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), "!hoch");
}

// A quick day moves a timed task with its hours and closes the popover; the chip and the preview
// follow at once.
TEST(DatePopover, AQuickDayMovesATimedTask)
{
    TaskMetaEditorRig rig("!hoch >2026-07-13 15:30-16:00");
    EXPECT_EQ(rig.chip(Kind::date)->text(), "Mon, 07/13");
    auto *date = rig.open<TaskDatePopover>(Kind::date);
    ASSERT_TRUE(date);
    ASSERT_EQ(date->quickDayButtons().size(), 3);
    EXPECT_EQ(date->quickDayButtons()[1]->text(), "Tomorrow");
    QTest::mouseClick(date->quickDayButtons()[1], Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.chip(Kind::date)->text(), "Tomorrow");
    EXPECT_EQ(rig.previewText(), "!hoch >2026-07-16 15:30-16:00");
    const TaskDatePill *pill = rig.editor->preview()->pill();
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->toolTip(), "2026-07-16");
    EXPECT_EQ(pill->timeText(), "15:30–16:00");
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), "!hoch >2026-07-16 15:30-16:00");
}

// A day picked in the month grid moves the task there and closes the popover, which would
// otherwise stay over the panel's buttons; turning the page leaves it open.
TEST(DatePopover, ADayOfTheGridIsTheAnswerAndClosesThePopover)
{
    TaskMetaEditorRig rig(">2026-07-13 15:30-16:00");
    auto *date = rig.open<TaskDatePopover>(Kind::date);
    ASSERT_TRUE(date);
    DayPicker *picker = date->dayPicker();
    EXPECT_EQ(picker->calendar().dayOf(picker->month()), QDate(2026, 7, 1));
    QTest::mouseClick(picker->nextButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.popoverOpen());
    QTest::mouseClick(picker->previousButton(), Qt::LeftButton);
    DayCell *target = nullptr;
    for (DayCell *cell : picker->cells())
        if (!cell->isHidden() && picker->calendar().dayOf(cell->day()) == QDate(2026, 7, 24))
            target = cell;
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.previewText(), ">2026-07-24 15:30-16:00");
}

// Clear date takes the times along; Apply then writes the priority word alone.
TEST(DatePopover, ClearDateLeavesThePriority)
{
    TaskMetaEditorRig rig("!hoch >2026-07-13 15:30-16:00");
    auto *date = rig.open<TaskDatePopover>(Kind::date);
    ASSERT_TRUE(date);
    QTest::mouseClick(date->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_FALSE(rig.chip(Kind::time)->isEnabled());
    EXPECT_FALSE(rig.editor->removeDateButton()->isVisible());
    EXPECT_TRUE(rig.editor->preview()->noDate()->isVisible());
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), "!hoch");
}

// "No time" wins over durations picked before it.
TEST(TimePopover, NoTimeDropsTheRange)
{
    TaskMetaEditorRig rig(">2026-07-13 15:30-16:00");
    auto *time = rig.open<TaskMetaTimePopover>(Kind::time);
    ASSERT_TRUE(time);
    ASSERT_TRUE(time->noTimeButton());
    QTest::mouseClick(time->durationPicker()->presetButtons()[4], Qt::LeftButton);
    QTest::mouseClick(time->noTimeButton(), Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.chip(Kind::time)->text(), "+ Time");
    EXPECT_EQ(rig.chip(Kind::time)->style(), Chip::Style::empty);
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), ">2026-07-13");
    // An untimed task is offered no "No time".
    TaskMetaEditorRig untimed(">2026-07-13");
    auto *again = untimed.open<TaskMetaTimePopover>(Kind::time);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->noTimeButton(), nullptr);
}

// A duration counts at once: cancelling the popover drops only the start typed in it.
TEST(TimePopover, CancelKeepsTheDuration)
{
    TaskMetaEditorRig rig(">2026-07-13 15:30-16:00");
    auto *time = rig.open<TaskMetaTimePopover>(Kind::time);
    ASSERT_TRUE(time);
    time->startEdit()->setTime(QTime(8, 0));
    QTest::mouseClick(time->durationPicker()->presetButtons()[2], Qt::LeftButton);
    EXPECT_EQ(rig.chip(Kind::time)->text(), "15:30 · 45 min");
    QTest::mouseClick(time->buttons()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), ">2026-07-13 15:30-16:15");
}

// Highest down to None, the task's own ticked; None removes the priority word.
TEST(PriorityPopover, ListsTheOrderAndTicksTheCurrent)
{
    TaskMetaEditorRig rig("!hoch >2026-07-13");
    EXPECT_EQ(rig.chip(Kind::priority)->text(), "High");
    EXPECT_EQ(rig.chip(Kind::priority)->symbol(), "chevron.up");
    auto *list = rig.open<PriorityList>(Kind::priority);
    ASSERT_TRUE(list);
    QStringList names;
    for (const QAbstractButton *row : list->rows())
        names << row->accessibleName();
    EXPECT_EQ(names, QStringList({ "Highest", "High", "Medium", "Low", "Very low", "None" }));
    EXPECT_EQ(list->checkedRow(), 1);
    QTest::mouseClick(list->rows().last(), Qt::LeftButton);
    EXPECT_FALSE(rig.popoverOpen());
    EXPECT_EQ(rig.chip(Kind::priority)->text(), "+ Priority");
    EXPECT_EQ(rig.chip(Kind::priority)->style(), Chip::Style::empty);
    QTest::mouseClick(rig.editor->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.applied->markdown(), ">2026-07-13");
}

// Remove date applies at once with the priority as edited; the panel does not close itself.
TEST(RemoveDate, AppliesThePriorityAlone)
{
    TaskMetaEditorRig rig("!hoch >2026-07-13 15:30-16:00");
    QuietButton *remove = rig.editor->removeDateButton();
    ASSERT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->symbol(), "calendar.badge.minus");
    auto *list = rig.open<PriorityList>(Kind::priority);
    ASSERT_TRUE(list);
    QTest::mouseClick(list->rows()[0], Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(rig.applies, 1);
    EXPECT_EQ(rig.applied->markdown(), "!höchste");
    EXPECT_TRUE(rig.editor->isVisible());
}

struct ArrowRow
{
    const char *name;
    int offset;
    int fromLeft; // where the tip stands in the strip
    int fromRight;
};

class ArrowTip : public testing::TestWithParam<ArrowRow>
{
};

// The tip points at the chip but keeps 12 points from either edge of the card.
TEST_P(ArrowTip, StaysOverTheCard)
{
    const ArrowRow &row = GetParam();
    TaskMetaEditorRig rig("!hoch", row.offset);
    const TaskMetaArrow *strip = rig.editor->arrow();
    EXPECT_EQ(strip->width(), TaskMetaEditor::kWidth - 2 * TaskMetaEditor::kMargin);
    const QRect arrow = strip->arrow()->geometry();
    const int tip = arrow.x() + arrow.width() / 2;
    if (row.fromLeft >= 0) {
        EXPECT_EQ(tip, row.fromLeft);
    } else {
        EXPECT_EQ(strip->width() - tip, row.fromRight);
    }
    EXPECT_EQ(arrow.width(), 16);
    EXPECT_EQ(arrow.height(), 8);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ArrowTip,
    testing::Values(ArrowRow { "NearTheLeftEdge", 5, 12, -1 }, ArrowRow { "OverTheChip", 100, 100, -1 },
        ArrowRow { "BeyondTheRightEdge", 400, -1, 12 }),
    [](const testing::TestParamInfo<ArrowRow> &row) { return std::string(row.param.name); });

} // namespace
