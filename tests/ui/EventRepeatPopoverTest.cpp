/*
 * Opens the repeat popover on an event of 13 July 2026 and checks both directions: how the event's
 * rule fills the widgets, and which rule the store holds after Apply or Cancel. Each test shows
 * its event through the rig first, because the popover is built from the rig's event and from
 * rig.fields, the drafts that popover and test share. Widget changes reach those drafts, and the
 * Apply and Cancel tests read the store back after the button click. Two parameter tables carry
 * the cases, an empty shape standing for an event without a repetition.
 */
#include "PopoverRig.h"

#include "core/calendar/DayCalendar.h"
#include "platform/calendarstore/RuleCodec.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventRepeatPopover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace mirvo;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::PopoverRig;
using Rule = platform::RecurrenceRule;

namespace {

// A case's shape receives a default rule and sets only what differs from it. The default is daily:
// the row that sets nothing but an end is expected to read "täglich".
platform::CalendarEvent repeating(const std::function<void(Rule &)> &shape)
{
    platform::CalendarEvent e = block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    if (shape) {
        // The optional must hold a rule before the next line dereferences it. Without a shape it
        // stays empty, which is how a single event is told apart from a repeating one.
        e.recurrence = Rule {};
        shape(*e.recurrence);
    }
    return e;
}

// One way of opening the popover: the rule the event starts with and what the widgets must show
// before anyone touches them.
struct DraftRow
{
    const char *name;
    std::function<void(Rule &)> shape; // none: the event does not repeat
    const char *picked; // the picker's text; empty for a custom pattern
    bool endsShown;
    bool endsOn;
    QDate lastDay; // invalid: three months from today
};

class RepeatDrafts : public testing::TestWithParam<DraftRow>
{
};

TEST_P(RepeatDrafts, OpenWithTheEventsRepetition)
{
    PopoverRig rig;
    const DraftRow &row = GetParam();
    rig.show(repeating(row.shape));
    EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);

    const bool custom = QString(row.picked).isEmpty();
    // Picker and custom text exclude each other, one of the two pointers being null. These are
    // ASSERTs because the branch below dereferences the one that is expected to exist.
    ASSERT_EQ(popover.repeatPicker() == nullptr, custom);
    ASSERT_EQ(popover.customRuleText() != nullptr, custom);
    if (custom) {
        EXPECT_EQ(popover.customRuleText()->text(),
            "Custom rule from the Calendar app — change the pattern there, the end here.");
    } else {
        EXPECT_EQ(popover.repeatPicker()->currentText(), row.picked);
    }
    // The popover itself is never shown here, so isVisible() would be false for every child.
    // isVisibleTo asks whether the child would appear if the popover did.
    EXPECT_EQ(popover.endsOn()->isVisibleTo(&popover), row.endsShown);
    EXPECT_EQ(popover.endsOn()->isChecked(), row.endsOn);
    // The shared draft has to agree with the checkbox from the start, before any click has
    // synchronised them.
    EXPECT_EQ(rig.fields.useUntil, row.endsOn);
    EXPECT_EQ(popover.lastDay()->isVisibleTo(&popover), row.endsOn);
    // The date is filled even while its field is hidden: the "WeekdaysCount" row has no last day,
    // yet the field already holds the day three months ahead, ready for when the end is checked.
    const QDate expected = row.lastDay.isValid()
        ? row.lastDay
        : DayCalendar::current().dayOf(QDateTime::currentDateTime().addMonths(3));
    EXPECT_EQ(popover.lastDay()->date(), expected);
    ASSERT_EQ(popover.futureNote() != nullptr, bool(row.shape));
    if (popover.futureNote()) {
        EXPECT_EQ(popover.futureNote()->text(), "Repeat and end apply to all future occurrences.");
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RepeatDrafts,
    testing::Values(DraftRow { "None", {}, "nie", false, false, QDate() },
        DraftRow { "DailyUntil", [](Rule &r) { r.until = local("2026-07-31 23:59:59"); }, "täglich", true,
            true, QDate(2026, 7, 31) },
        // An end after a number of occurrences has no last day.
        DraftRow { "WeekdaysCount",
            [](Rule &r) {
                r.frequency = Rule::Frequency::Weekly;
                // Weekly on days 1 to 5 is the one weekly rule with several days that the picker
                // names itself, as "werktags", instead of calling it custom.
                r.daysOfWeek = QList<int> { 1, 2, 3, 4, 5 };
                r.count = 5;
            },
            "werktags", true, false, QDate() },
        DraftRow { "EverySecondWeek",
            [](Rule &r) {
                r.frequency = Rule::Frequency::Weekly;
                // Weekly alone would match the picker's "wöchentlich". The interval of 2 has no
                // entry there, so the popover falls back to the custom text.
                r.interval = 2;
            },
            "", true, false, QDate() }),
    [](const testing::TestParamInfo<DraftRow> &row) { return std::string(row.param.name); });

// The labels are the German words in an English interface too; picking a repetition offers an
// end, unchecked.
TEST(RepeatPopover, PickingARepetitionOffersAnEnd)
{
    PopoverRig rig;
    rig.show(repeating({}));
    EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QStringList labels;
    for (int i = 0; i < popover.repeatPicker()->count(); ++i)
        labels << popover.repeatPicker()->itemText(i);
    EXPECT_EQ(labels, QStringList({ "nie", "täglich", "werktags", "wöchentlich", "monatlich" }));
    // Index 3 is "wöchentlich" in the list checked above. Changing the index alone must update the
    // draft and reveal the checkbox, with no Apply involved.
    popover.repeatPicker()->setCurrentIndex(3);
    EXPECT_EQ(rig.fields.draftRepeat, BlockRepeat::Weekly);
    EXPECT_TRUE(popover.endsOn()->isVisibleTo(&popover));
    EXPECT_FALSE(popover.endsOn()->isChecked());
    EXPECT_FALSE(popover.lastDay()->isVisibleTo(&popover));
    // The date field depends on the checkbox, not on the repetition: it was still hidden after
    // "wöchentlich" was picked.
    popover.endsOn()->setChecked(true);
    EXPECT_TRUE(popover.lastDay()->isVisibleTo(&popover));
}

// One edit from opening to Apply: shape makes the starting rule, choose operates the widgets, and
// the last two fields say what the store must contain afterwards.
struct ApplyRow
{
    const char *name;
    std::function<void(Rule &)> shape;
    std::function<void(EventRepeatPopover &)> choose;
    const char *rule; // the RRULE stored on 13 July afterwards; empty for none
    QStringList days; // the days of July the series falls on
};

class RepeatApplied : public testing::TestWithParam<ApplyRow>
{
};

TEST_P(RepeatApplied, WritesTheRuleFromThisOccurrenceOn)
{
    PopoverRig rig;
    const ApplyRow &row = GetParam();
    rig.show(repeating(row.shape));
    EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    // The spy has to be connected before the click, since it records only signals emitted after
    // its construction.
    QSignalSpy closing(&popover, &EventRepeatPopover::closeRequested);
    row.choose(popover);
    QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(rig.status(), "Standup updated.");

    const auto stored = rig.only("2026-07-13");
    // An event without a recurrence is mapped to an empty string, so that "no rule" can be
    // compared with the table's empty text in the same way as a real rule.
    const QByteArray rule = stored.recurrence ? platform::RuleCodec::write(*stored.recurrence, false) : "";
    EXPECT_EQ(rule.toStdString(), row.rule);
    QStringList days;
    // The query covers July only. A rule without an end therefore yields days up to the 31st, as
    // in "CountDropped", where a daily series from the 13th gives 19 entries.
    for (const auto &e : rig.service->store().events(local("2026-07-01 00:00"), local("2026-08-01 00:00")))
        days << e.start.toString("dd");
    EXPECT_EQ(days, row.days);
}

INSTANTIATE_TEST_SUITE_P(Choices, RepeatApplied,
    testing::Values(ApplyRow { "WeeklyUntil", {},
                        [](EventRepeatPopover &p) {
                            p.repeatPicker()->setCurrentIndex(3);
                            p.endsOn()->setChecked(true);
                            // The last day is stored as its final second in UTC. 27 July 23:59:59,
                            // two hours ahead of UTC, becomes 20260727T215959Z, so the occurrence
                            // on the 27th is still part of the series.
                            p.lastDay()->setDate(QDate(2026, 7, 27));
                        },
                        "FREQ=WEEKLY;UNTIL=20260727T215959Z", { "13", "20", "27" } },
        // Applying a counted rule without checking "Ends on" drops its end.
        ApplyRow { "CountDropped", [](Rule &r) { r.count = 2; }, [](EventRepeatPopover &) {}, "FREQ=DAILY",
            { "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28",
                "29", "30", "31" } },
        // "nie" ends the repetition: the occurrence stays on its own.
        ApplyRow { "NeverRemovesTheRule", [](Rule &r) { r.frequency = Rule::Frequency::Weekly; },
            [](EventRepeatPopover &p) { p.repeatPicker()->setCurrentIndex(0); }, "", { "13" } },
        // A custom pattern keeps its pattern and takes only the new end.
        ApplyRow { "CustomGetsAnEnd",
            [](Rule &r) {
                r.frequency = Rule::Frequency::Weekly;
                r.interval = 2;
            },
            [](EventRepeatPopover &p) {
                // Only the end is touched, since a custom rule has no picker to operate. Every
                // second week from the 13th skips the 20th and reaches the 27th, which the
                // inclusive end keeps.
                p.endsOn()->setChecked(true);
                p.lastDay()->setDate(QDate(2026, 7, 27));
            },
            "FREQ=WEEKLY;UNTIL=20260727T215959Z;INTERVAL=2", { "13", "27" } }),
    [](const testing::TestParamInfo<ApplyRow> &row) { return std::string(row.param.name); });

// Cancel forgets the choice; the next opening fills the drafts from the event again.
TEST(RepeatPopover, CancelWritesNothing)
{
    PopoverRig rig;
    rig.show(repeating({}));
    {
        // The inner scope destroys this popover before the next one is built over the same
        // rig.fields. A "werktags" draft left behind by the cancelled choice would show up in the
        // final check.
        EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        QSignalSpy closing(&popover, &EventRepeatPopover::closeRequested);
        popover.repeatPicker()->setCurrentIndex(2);
        QTest::mouseClick(popover.buttons()->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(closing.size(), 1);
    }
    EXPECT_FALSE(rig.only("2026-07-13").recurrence);
    EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    EXPECT_EQ(popover.repeatPicker()->currentText(), "nie");
}

} // namespace
