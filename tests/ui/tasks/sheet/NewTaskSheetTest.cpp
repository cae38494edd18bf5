#include "ui/tasks/TaskMetaEditorRig.h"
#include "ui/tasks/sheet/SheetRig.h"

#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/Popover.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/TaskMetaTimePopover.h"
#include "ui/tasks/sheet/NewTaskPreview.h"
#include "ui/tasks/sheet/NewTaskSheet.h"
#include "ui/tasks/sheet/NewTaskTargetPopover.h"
#include "ui/tasks/sheet/NewTaskTimePopover.h"
#include "ui/tasks/sheet/PickList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace mirvo;
using Kind = mirvo::NewTaskChipRow::Kind;
using mirvo::test::ripgrepTaskLines;
using mirvo::test::SheetRig;
using mirvo::test::slotOn;
using mirvo::test::waitFor;

namespace {

const QDate kMonday(2026, 7, 13);

// A sheet as the planning views open it, shown, with its popovers reachable.
struct OpenSheet
{
    SheetRig &rig;
    QPointer<NewTaskSheet> sheet;
    std::unique_ptr<QSignalSpy> finished;

    explicit OpenSheet(
        SheetRig &r, TaskStatus status = TaskStatus::open, std::optional<CalendarSlot> slot = {})
        : rig(r)
        , sheet(NewTaskSheet::present(newTaskPortsOf(*r.state), nullptr, status, slot))
        , finished(std::make_unique<QSignalSpy>(sheet.data(), &QDialog::finished))
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }
    ~OpenSheet() { delete sheet.data(); }

    Chip *chip(Kind kind) const { return sheet->chips()->chip(kind); }
    void click(Kind kind) const
    {
        ASSERT_TRUE(chip(kind));
        QTest::mouseClick(chip(kind), Qt::LeftButton);
    }
    template<typename T> T *popover() const
    {
        return sheet->popover() ? qobject_cast<T *>(sheet->popover()->content()) : nullptr;
    }
    // The time popover, once the date chip has set today: a time needs a day.
    NewTaskTimePopover *timeForToday() const
    {
        click(Kind::date);
        auto *date = popover<TaskDatePopover>();
        if (!date)
            return nullptr;
        QTest::mouseClick(date->quickDayButtons()[0], Qt::LeftButton);
        click(Kind::time);
        return popover<NewTaskTimePopover>();
    }
    bool closed() const { return !sheet || sheet->isHidden(); }
};

// A blank title cannot be created: Create is off, Return does nothing and the sheet stays; the
// preview shows the placeholder title.
TEST(NewTaskSheet, ABlankTitleKeepsTheSheetOpen)
{
    SheetRig rig;
    OpenSheet open(rig);
    QTest::keyClicks(open.sheet->titleField(), "   ");
    EXPECT_FALSE(open.sheet->createButton()->isEnabled());
    QTest::keyClick(open.sheet->titleField(), Qt::Key_Return);
    EXPECT_FALSE(open.closed());
    EXPECT_EQ(open.sheet->preview()->lineText(), "- [ ] Title");
    EXPECT_EQ(open.sheet->preview()->noteText(), "No due date");
}

// Return in the title creates the task and closes the sheet; Escape closes and changes nothing.
TEST(NewTaskSheet, ReturnCreatesAndEscapeCancels)
{
    SheetRig rig;
    {
        OpenSheet open(rig);
        QTest::keyClicks(open.sheet->titleField(), "Nothing");
        QTest::keyClick(open.sheet->titleField(), Qt::Key_Escape);
        EXPECT_TRUE(open.closed());
    }
    rig.settle();
    EXPECT_TRUE(ripgrepTaskLines(rig.vault).isEmpty());

    OpenSheet open(rig);
    QTest::keyClicks(open.sheet->titleField(), "Buy milk");
    EXPECT_TRUE(open.sheet->createButton()->isEnabled());
    QTest::keyClick(open.sheet->titleField(), Qt::Key_Return);
    EXPECT_TRUE(open.closed());
    EXPECT_EQ(open.finished->size(), 1);
    rig.settle();
    EXPECT_EQ(rig.status(), "Task created: Buy milk");
    if (!QStandardPaths::findExecutable("rg").isEmpty()) {
        EXPECT_EQ(ripgrepTaskLines(rig.vault), QStringList { "- [ ] Buy milk" });
    }
}

// Without a date the time chip is off and there is no repeat chip; a quick day turns the date on
// and closes its popover, a day of the month grid turns it on and leaves the popover open.
TEST(NewTaskSheet, TheDateChipBringsTheTimeChip)
{
    SheetRig rig;
    OpenSheet open(rig);
    EXPECT_FALSE(open.chip(Kind::time)->isEnabled());
    EXPECT_FALSE(open.chip(Kind::repeat));
    EXPECT_EQ(open.chip(Kind::date)->text(), "+ Date");

    open.click(Kind::date);
    auto *date = open.popover<TaskDatePopover>();
    ASSERT_TRUE(date);
    ASSERT_EQ(date->quickDayButtons().size(), 3);
    QTest::mouseClick(date->quickDayButtons()[1], Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !open.sheet->popover(); }));
    EXPECT_TRUE(open.sheet->draft().useDate);
    EXPECT_EQ(open.chip(Kind::date)->text(), "Tomorrow");
    EXPECT_EQ(open.chip(Kind::date)->style(), Chip::Style::time);
    EXPECT_TRUE(open.chip(Kind::time)->isEnabled());
    EXPECT_FALSE(open.chip(Kind::repeat));
    EXPECT_FALSE(open.sheet->calendarHint()->isVisibleTo(open.sheet));

    open.sheet->draft().clearDate();
    open.click(Kind::date);
    date = open.popover<TaskDatePopover>();
    ASSERT_TRUE(date);
    date->dayPicker()->setDate(date->dayPicker()->date().addDays(3));
    emit date->dayPicker()->dateChanged(date->dayPicker()->date());
    EXPECT_TRUE(open.sheet->draft().useDate);
    EXPECT_TRUE(open.sheet->popover());
}

// The sheet's time chip reads as the meta editor's, and as the length under the presets, in either
// language: the same start and length, chosen in each one's time popover, give the same text.
class TimeChipText : public testing::TestWithParam<std::pair<const char *, const char *>>
{
};

TEST_P(TimeChipText, IsTheSameInTheSheetAndTheMetaEditor)
{
    const auto [language, expected] = GetParam();
    test::TaskMetaEditorRig meta(">2026-07-13 08:00-09:00");
    ASSERT_TRUE(meta.activated);
    Localization::setActiveLanguage(QString::fromLatin1(language));
    auto *metaTime = meta.open<TaskMetaTimePopover>(TaskMetaChips::Kind::time);
    ASSERT_TRUE(metaTime);
    metaTime->startEdit()->setTime(QTime(9, 0));
    metaTime->startEdit()->setFocus();
    QTest::keyClick(metaTime->startEdit(), Qt::Key_Return);
    const QString metaText = meta.chip(TaskMetaChips::Kind::time)->text();
    meta.editor.reset();

    SheetRig rig;
    Localization::setActiveLanguage(QString::fromLatin1(language));
    OpenSheet open(rig);
    auto *time = open.timeForToday();
    ASSERT_TRUE(time);
    QTest::mouseClick(time->presetButtons()[3], Qt::LeftButton);
    const QString lengthText = time->durationLabel()->text();
    QTest::mouseClick(time->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !open.sheet->popover(); }));
    const QString sheetText = open.chip(Kind::time)->text();
    Localization::setActiveLanguage(QStringLiteral("en"));

    EXPECT_EQ(sheetText, QString::fromUtf8(expected));
    EXPECT_EQ(metaText, QString::fromUtf8(expected));
    EXPECT_TRUE(sheetText.endsWith(lengthText)) << lengthText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(NewTaskSheet, TimeChipText,
    testing::Values(std::pair { "en", "09:00 · 60 min" }, std::pair { "de", "09:00 · 60 Min." }),
    [](const auto &row) { return std::string(row.param.first); });

// The time popover: presets tint the chosen length, the stepper stays between a quarter hour and
// eight hours, Apply copies the drafts back and turns the time on, "No time" appears only with a
// time and takes the repeat along.
TEST(NewTaskSheet, TheTimePopoverAppliesStepsAndClears)
{
    SheetRig rig;
    OpenSheet open(rig);
    auto *time = open.timeForToday();
    ASSERT_TRUE(time);
    EXPECT_FALSE(time->noTimeButton());
    QSpinBox *stepper = time->durationStepper();
    QTest::mouseClick(time->presetButtons()[0], Qt::LeftButton);
    EXPECT_TRUE(NewTaskTimePopover::isTinted(time->presetButtons()[0]));
    EXPECT_FALSE(NewTaskTimePopover::isTinted(time->presetButtons()[3]));
    stepper->stepDown();
    EXPECT_EQ(open.sheet->draft().draftDuration, 15);
    stepper->setValue(480);
    stepper->stepUp();
    EXPECT_EQ(open.sheet->draft().draftDuration, 480);
    stepper->stepDown();
    EXPECT_EQ(open.sheet->draft().draftDuration, 465);
    EXPECT_EQ(open.sheet->draft().durationMinutes, 60) << "nothing changes before Apply";
    QTest::mouseClick(time->buttons()->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !open.sheet->popover(); }));
    EXPECT_EQ(open.chip(Kind::time)->text(), "09:00 · 465 min");
    EXPECT_TRUE(open.chip(Kind::repeat));
    EXPECT_TRUE(open.sheet->calendarHint()->isVisibleTo(open.sheet));

    open.sheet->draft().repeatMode = BlockRepeat::Daily;
    open.click(Kind::time);
    time = open.popover<NewTaskTimePopover>();
    ASSERT_TRUE(time && time->noTimeButton());
    QTest::mouseClick(time->noTimeButton(), Qt::LeftButton);
    EXPECT_FALSE(open.sheet->draft().useTime);
    EXPECT_EQ(open.sheet->draft().repeatMode, BlockRepeat::None);
    EXPECT_FALSE(open.chip(Kind::repeat));
}

// With a repeat the sheet makes a calendar series: the preview says so, target and note are off,
// the calendar hint goes, and Create saves the series and writes no line.
TEST(NewTaskSheet, ARepeatMakesACalendarSeries)
{
    SheetRig rig;
    OpenSheet open(rig, TaskStatus::open, slotOn(kMonday, QTime(9, 0), QTime(9, 15)));
    QTest::keyClicks(open.sheet->titleField(), "Standup");
    open.click(Kind::repeat);
    auto *repeat = open.popover<PickList>();
    ASSERT_TRUE(repeat);
    ASSERT_EQ(repeat->rows().size(), 5);
    EXPECT_EQ(repeat->checkedRow(), 0);
    QTest::mouseClick(repeat->rows()[2], Qt::LeftButton);
    EXPECT_TRUE(open.sheet->draft().isSeries());
    EXPECT_EQ(open.chip(Kind::repeat)->text(), "werktags");
    EXPECT_EQ(open.sheet->preview()->noteText(), "Calendar series, werktags — no line in a note");
    EXPECT_FALSE(open.chip(Kind::target)->isEnabled());
    EXPECT_FALSE(open.chip(Kind::note)->isEnabled());
    EXPECT_FALSE(open.sheet->calendarHint()->isVisibleTo(open.sheet));

    QTest::mouseClick(open.sheet->createButton(), Qt::LeftButton);
    EXPECT_TRUE(open.closed());
    rig.settle();
    EXPECT_EQ(rig.status(), "Series \"Standup\" (werktags) created in calendar \"Mirvo\".");
    EXPECT_EQ(rig.events("2026-07-14").size(), 1);
    EXPECT_TRUE(rig.events("2026-07-18").isEmpty());
    EXPECT_TRUE(ripgrepTaskLines(rig.vault).isEmpty());
}

// Opened from the lane of done tasks, the sheet starts with that status; priority and status are
// picked from their lists, the status under the lane's title.
TEST(NewTaskSheet, StatusFromTheLaneAndPickedPriority)
{
    SheetRig rig;
    OpenSheet open(rig, TaskStatus::done);
    QTest::keyClicks(open.sheet->titleField(), "Filed");
    EXPECT_EQ(open.sheet->preview()->lineText(), "- [x] Filed");
    EXPECT_EQ(open.chip(Kind::status)->text(), "Done");
    EXPECT_EQ(open.chip(Kind::status)->style(), Chip::Style::plain);

    open.click(Kind::priority);
    auto *priorities = open.popover<PriorityList>();
    ASSERT_TRUE(priorities);
    EXPECT_EQ(priorities->checkedRow(), 5);
    QTest::mouseClick(priorities->rows()[1], Qt::LeftButton);
    EXPECT_EQ(open.chip(Kind::priority)->text(), "High");

    open.click(Kind::status);
    auto *statuses = open.popover<PickList>();
    ASSERT_TRUE(statuses);
    EXPECT_EQ(statuses->checkedRow(), 3);
    QTest::mouseClick(statuses->rows()[1], Qt::LeftButton);
    EXPECT_EQ(open.sheet->preview()->lineText(), "- [/] Filed !hoch");
    EXPECT_EQ(open.chip(Kind::status)->text(), "In progress");
}

// The target popover works on its copy: Cancel keeps the old target, Return in the field applies.
TEST(NewTaskSheet, TheTargetPopoverAppliesOnReturn)
{
    SheetRig rig;
    OpenSheet open(rig);
    EXPECT_EQ(open.chip(Kind::target)->text(), "→ Daily Note");
    open.click(Kind::target);
    auto *target = open.popover<NewTaskTargetPopover>();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->field()->placeholderText(), "empty = Daily Note");
    QTest::keyClicks(target->field(), "Work/Notes.md");
    QTest::mouseClick(target->buttons()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(open.chip(Kind::target)->text(), "→ Daily Note");

    open.click(Kind::target);
    target = open.popover<NewTaskTargetPopover>();
    ASSERT_TRUE(target);
    open.sheet->popover()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(open.sheet->popover()));
    QTest::keyClicks(target->field(), "Work/Notes.md");
    EXPECT_EQ(QApplication::focusWidget(), target->field());
    QTest::keyClick(target->field(), Qt::Key_Return);
    EXPECT_EQ(open.chip(Kind::target)->text(), "→ Notes");
}

} // namespace
