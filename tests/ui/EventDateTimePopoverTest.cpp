/*
 * Drives the date and time popovers of a calendar event with clicks and keys, then compares the
 * event stored by the service, the fields shared with the rig and the status text. A test first
 * shows an event through the rig and then builds a popover on the rig's event and fields, because
 * the popover takes its starting values from them. Picking a day writes at once, whereas the time
 * popover writes on Apply or Return. Signal spies tell whether a popover reported a change or
 * asked to be closed.
 */
#include "PopoverRig.h"

#include "core/calendar/DayCalendar.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/DayCell.h"
#include "ui/kit/DayPicker.h"
#include "ui/planning/EventDatePopover.h"
#include "ui/planning/EventTimePopover.h"
#include "ui/planning/SeriesScopePicker.h"
#include "ui/style/Brand.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::PopoverRig;

namespace {

// Converting to one fixed zone makes the result comparable with the literal wall-clock times in
// the rows. The seconds are printed so that a test can see whether they were dropped.
QString shown(const QDateTime &at)
{
    return at.toTimeZone(QTimeZone("Europe/Berlin")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Finds the first visible cell for a day, translating the cell's moment into a date with the
// picker's own calendar. A missing cell records a failure but does not stop the test, so the
// caller must still check for null before clicking.
DayCell *cellFor(DayPicker *picker, QDate day)
{
    for (DayCell *cell : picker->cells())
        if (!cell->isHidden() && picker->calendar().dayOf(cell->day()) == day)
            return cell;
    ADD_FAILURE() << "no cell for " << day.toString(Qt::ISODate).toStdString();
    return nullptr;
}

struct MoveRow
{
    const char *name;
    const char *start;
    const char *end;
    QDate toDay;
    const char *expectedStart;
    const char *expectedEnd;
};

class DatePopoverMoves : public testing::TestWithParam<MoveRow>
{
};

// A day picked in the calendar moves the event there at once, at the same wall-clock time, with
// the seconds dropped and its exact length; the popover stays open.
TEST_P(DatePopoverMoves, KeepsTheTimeOfDayAndTheLength)
{
    PopoverRig rig;
    const MoveRow &row = GetParam();
    rig.show(block("Review", row.start, row.end));
    EventDatePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy changed(&popover, &EventDatePopover::fieldsChanged);
    QSignalSpy closing(&popover, &EventDatePopover::closeRequested);
    // Until a day is picked, the draft is the event's own start.
    EXPECT_EQ(rig.fields.draftDay, rig.fields.start);

    DayCell *cell = cellFor(popover.dayPicker(), row.toDay);
    ASSERT_TRUE(cell);
    QTest::mouseClick(cell, Qt::LeftButton);

    // The event is read back from the service, so the expectations cover what was really written
    // and not just the popover's fields.
    const auto stored = rig.service->findEvent(rig.event.externalIdentifier);
    ASSERT_TRUE(stored);
    EXPECT_EQ(shown(stored->start), row.expectedStart);
    EXPECT_EQ(shown(stored->end), row.expectedEnd);
    EXPECT_EQ(shown(rig.fields.start), row.expectedStart);
    EXPECT_EQ(shown(rig.fields.end), row.expectedEnd);
    EXPECT_EQ(rig.status(), "Review updated.");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(closing.size(), 0);
}

// The end follows from the length and not from the old end day. In "OverMidnight" the 105 minutes
// from 23:30 run into the next day, so a move to 2 July ends on 3 July at 01:15.
// "IntoTheSkippedHour" keeps its 30 minutes from the shifted start, which gives 03:30.
INSTANTIATE_TEST_SUITE_P(Days, DatePopoverMoves,
    testing::Values(MoveRow { "NinetyMinutes", "2026-07-13 14:15", "2026-07-13 15:45", QDate(2026, 7, 16),
                        "2026-07-16 14:15:00", "2026-07-16 15:45:00" },
        MoveRow { "SecondsDropped", "2026-07-13 10:00:30", "2026-07-13 11:00:30", QDate(2026, 7, 20),
            "2026-07-20 10:00:00", "2026-07-20 11:00:00" },
        MoveRow { "OverMidnight", "2026-07-13 23:30", "2026-07-14 01:15", QDate(2026, 7, 2),
            "2026-07-02 23:30:00", "2026-07-03 01:15:00" },
        // Summer time to winter time: the same wall clock, the same length in real time.
        MoveRow { "IntoWinterTime", "2026-10-20 09:00", "2026-10-20 10:30", QDate(2026, 10, 27),
            "2026-10-27 09:00:00", "2026-10-27 10:30:00" },
        // 02:30 does not exist on the spring-forward day: the first time after the gap.
        MoveRow { "IntoTheSkippedHour", "2026-03-27 02:30", "2026-03-27 03:00", QDate(2026, 3, 29),
            "2026-03-29 03:00:00", "2026-03-29 03:30:00" }),
    [](const testing::TestParamInfo<MoveRow> &row) { return std::string(row.param.name); });

TEST(DatePopover, AQuickDayMovesAndCloses)
{
    PopoverRig rig;
    rig.show(block("Review", "2026-07-13 14:15", "2026-07-13 15:45"));
    EventDatePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy closing(&popover, &EventDatePopover::closeRequested);
    // The size is asserted first because the test indexes into the list; index 1 is the button for
    // tomorrow.
    ASSERT_EQ(popover.quickDayButtons().size(), 3);
    EXPECT_EQ(popover.quickDayButtons()[1]->text(), "Tomorrow");

    QTest::mouseClick(popover.quickDayButtons()[1], Qt::LeftButton);

    // Tomorrow is counted from the current day and not from the event's date in July, so the
    // expected day has to be computed at run time.
    const DayCalendar calendar = DayCalendar::current();
    const QDate tomorrow = calendar.dayOf(QDateTime::currentDateTime()).addDays(1);
    const auto stored = rig.service->findEvent(rig.event.externalIdentifier);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->start, platform::LocalTime::at(tomorrow, QTime(14, 15)));
    // The length is compared as elapsed seconds, 5400 for the 90 minutes.
    EXPECT_EQ(stored->start.secsTo(stored->end), 90 * 60);
    EXPECT_EQ(closing.size(), 1);
}

// A title blanked in the header gives way to the event's stored title.
TEST(DatePopover, ABlankTitleFallsBackToTheStoredOne)
{
    PopoverRig rig;
    rig.show(block("Review", "2026-07-13 14:15", "2026-07-13 15:45"));
    // The blank title is put into the shared fields, the same place the header's edits are taken
    // from.
    rig.fields.title = "  \t";
    EventDatePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    // Only the day of the given moment counts here. The move has to succeed despite the blank
    // title, and both the status and the stored event carry "Review".
    popover.applyDate(local("2026-07-15 00:00"));
    EXPECT_EQ(rig.status(), "Review updated.");
    EXPECT_EQ(rig.only("2026-07-15").title, "Review");
}

struct ScopeRow
{
    const char *name;
    bool repeating;
};

class ScopePickerShown : public testing::TestWithParam<ScopeRow>
{
};

// Only a repeating event offers the series scope, and it starts at "Only this".
TEST_P(ScopePickerShown, OnlyForARepeatingEvent)
{
    PopoverRig rig;
    rig.show(GetParam().repeating ? mirvo::test::weekly("Standup", "2026-07-13 09:00", "2026-07-13 09:30")
                                  : block("Standup", "2026-07-13 09:00", "2026-07-13 09:30"));
    // Both popovers are built on the same fields, so a scope chosen in one is written to state the
    // other uses too.
    EventDatePopover date(rig.state->blockEdits(), rig.event, rig.fields);
    EventTimePopover time(rig.state->blockEdits(), rig.event, rig.fields);
    for (QWidget *popover : { static_cast<QWidget *>(&date), static_cast<QWidget *>(&time) }) {
        auto *picker = popover->findChild<SeriesScopePicker *>();
        // After this check a missing picker can only mean a single event, so skipping the rest of
        // the loop hides no failure.
        ASSERT_EQ(picker != nullptr, GetParam().repeating);
        if (!picker)
            continue;
        EXPECT_EQ(picker->onlyThis()->text(), "Only this");
        EXPECT_EQ(picker->allFuture()->text(), "All future");
        EXPECT_TRUE(picker->onlyThis()->isChecked());
    }
    // The scope reaches the shared fields on the click itself, without Apply, and the two choices
    // exclude each other.
    if (auto *picker = time.findChild<SeriesScopePicker *>()) {
        QTest::mouseClick(picker->allFuture(), Qt::LeftButton);
        EXPECT_EQ(rig.fields.span, platform::CalendarSpan::FutureEvents);
        EXPECT_FALSE(picker->onlyThis()->isChecked());
        QTest::mouseClick(picker->onlyThis(), Qt::LeftButton);
        EXPECT_EQ(rig.fields.span, platform::CalendarSpan::ThisEvent);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, ScopePickerShown,
    testing::Values(ScopeRow { "Single", false }, ScopeRow { "Weekly", true }),
    [](const testing::TestParamInfo<ScopeRow> &row) { return std::string(row.param.name); });

struct UntouchedRow
{
    const char *name;
    const char *start;
    const char *end;
    // Length in minutes that the popover starts with, and that Apply writes when nothing is
    // changed.
    int draft;
    const char *expectedEnd;
};

class TimePopoverUntouched : public testing::TestWithParam<UntouchedRow>
{
};

// Apply without touching anything writes the length in whole minutes, at least five, and the
// start without its seconds.
TEST_P(TimePopoverUntouched, WritesTheWholeMinutes)
{
    PopoverRig rig;
    const UntouchedRow &row = GetParam();
    rig.show(block("Review", row.start, row.end));
    EventTimePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy closing(&popover, &EventTimePopover::closeRequested);
    // The adjusted length is in the draft as soon as the popover exists, before Apply, and the
    // stepper shows the same number.
    EXPECT_EQ(rig.fields.draftDuration, row.draft);
    EXPECT_EQ(popover.durationStepper()->value(), row.draft);

    QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);

    const auto stored = rig.service->findEvent(rig.event.externalIdentifier);
    ASSERT_TRUE(stored);
    EXPECT_EQ(shown(stored->start), "2026-07-13 10:00:00");
    EXPECT_EQ(shown(stored->end), row.expectedEnd);
    EXPECT_EQ(shown(rig.fields.end), row.expectedEnd);
    EXPECT_EQ(closing.size(), 1);
}

// The length is cut to whole minutes: 62 and a half becomes 62, so the end is 11:02:00. Three
// minutes are raised to the minimum of five. In "Seconds" the length is exactly 30 minutes, and
// the end loses its 45 seconds only because it is counted from the trimmed start.
INSTANTIATE_TEST_SUITE_P(Lengths, TimePopoverUntouched,
    testing::Values(UntouchedRow { "SixtyTwoAndAHalf", "2026-07-13 10:00", "2026-07-13 11:02:30", 62,
                        "2026-07-13 11:02:00" },
        UntouchedRow { "ThreeMinutes", "2026-07-13 10:00", "2026-07-13 10:03", 5, "2026-07-13 10:05:00" },
        UntouchedRow { "Seconds", "2026-07-13 10:00:45", "2026-07-13 10:30:45", 30, "2026-07-13 10:30:00" }),
    [](const testing::TestParamInfo<UntouchedRow> &row) { return std::string(row.param.name); });

TEST(TimePopover, TheChosenDurationIsTinted)
{
    PopoverRig rig;
    rig.show(block("Review", "2026-07-13 10:00", "2026-07-13 11:00"));
    EventTimePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    // Reads the buttons afresh on each call, so it can be asked again after every change.
    const auto tinted = [&] {
        QStringList texts;
        for (const QPushButton *button : popover.presetButtons())
            if (EventTimePopover::isTinted(button))
                texts << button->text();
        return texts;
    };
    QStringList labels;
    for (const QPushButton *button : popover.presetButtons())
        labels << button->text();
    EXPECT_EQ(labels, QStringList({ "15", "30", "45", "60", "90" }));
    EXPECT_EQ(tinted(), QStringList { "60" });
    EXPECT_EQ(popover.durationLabel()->text(), "60 min");

    // 25 matches none of the presets, so no button may stay tinted, while the draft and the label
    // still follow the stepper.
    popover.durationStepper()->setValue(25);
    EXPECT_EQ(tinted(), QStringList());
    EXPECT_EQ(rig.fields.draftDuration, 25);
    EXPECT_EQ(popover.durationLabel()->text(), "25 min");

    // Index 4 is the preset for 90 minutes; a click on it has to carry over to the stepper and the
    // label.
    QTest::mouseClick(popover.presetButtons()[4], Qt::LeftButton);
    EXPECT_EQ(tinted(), QStringList { "90" });
    EXPECT_EQ(popover.durationStepper()->value(), 90);
    EXPECT_EQ(popover.durationLabel()->text(), "90 min");
    EXPECT_EQ(popover.presetButtons()[4]->palette().color(QPalette::Button), Brand::coral());
}

// A new start keeps the day; Escape closes without writing, Return applies.
TEST(TimePopover, AppliesOnReturnAndForgetsOnEscape)
{
    PopoverRig rig;
    rig.show(block("Review", "2026-07-13 10:00", "2026-07-13 11:00"));
    {
        // The inner scope destroys the first popover before a second one is built on the same
        // fields.
        EventTimePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        QSignalSpy closing(&popover, &EventTimePopover::closeRequested);
        popover.show();
        popover.activateWindow();
        // Keyboard focus needs an active window, so the test stops here if the window does not
        // become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
        popover.startEdit()->setTime(QTime(16, 20));
        popover.durationStepper()->setFocus();
        // The key goes to the focused stepper and not to the popover, which shows that Escape also
        // works from inside an input.
        QTest::keyClick(popover.durationStepper(), Qt::Key_Escape);
        EXPECT_EQ(closing.size(), 1);
        EXPECT_EQ(shown(rig.only("2026-07-13").start), "2026-07-13 10:00:00");
    }
    EventTimePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy closing(&popover, &EventTimePopover::closeRequested);
    popover.show();
    popover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    // The abandoned 16:20 must not reappear when a popover is opened again on the same fields.
    EXPECT_EQ(popover.startEdit()->time(), QTime(10, 0));
    popover.startEdit()->setTime(QTime(16, 20));
    // Index 2 is the preset for 45 minutes, so a start at 16:20 ends at 17:05.
    QTest::mouseClick(popover.presetButtons()[2], Qt::LeftButton);
    popover.startEdit()->setFocus();
    QTest::keyClick(popover.startEdit(), Qt::Key_Return);
    EXPECT_EQ(closing.size(), 1);
    const auto stored = rig.only("2026-07-13");
    EXPECT_EQ(shown(stored.start), "2026-07-13 16:20:00");
    EXPECT_EQ(shown(stored.end), "2026-07-13 17:05:00");
    EXPECT_EQ(rig.status(), "Review updated.");
}

} // namespace
