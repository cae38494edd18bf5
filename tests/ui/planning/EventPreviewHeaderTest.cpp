/*
 * Checks the upper part of the event preview: its row of chips, title, subline and checkbox, and
 * the card with the arrow around it. Events and notes are written into a PreviewRig before
 * rig.start(), then rig.show() gives a preview whose chips are read as text or clicked to open an
 * editor in a popover. Whether a chip reacts depends on the event's calendar and on a linked task.
 * Expected days come from PreviewRig::today(), so chips can say "Today".
 */
#include "PreviewRig.h"

#include "core/calendar/CalendarService.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/kit/UpArrow.h"
#include "ui/planning/EventPreviewCard.h"
#include "ui/planning/EventPreviewChips.h"
#include "ui/planning/EventPreviewHeader.h"
#include "ui/tasks/PriorityList.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::PreviewRig;
using Kind = EventPreviewChips::Kind;

namespace {

// Puts a time on the rig's current day, in the form the calendar items and the expected note lines
// use.
QString at(const QString &time)
{
    return PreviewRig::today() + ' ' + time;
}

// The chips as "text [style, active]" in order.
QStringList chipLines(const EventPreviewView &view)
{
    // Indexed by the number of the chip's style, so the order must match Chip::Style, and a style
    // added there needs a name here.
    static const char *styles[] = { "time", "note", "plain", "empty" };
    QStringList out;
    for (const Chip *c : view.chips()->chips())
        out << QString("%1 [%2%3]").arg(c->text(), styles[int(c->style())], c->active() ? ", active" : "");
    return out;
}

TEST(PreviewChips, ABlockOfTheTargetCalendarWithoutTaskOffersEveryEditor)
{
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Fokus", at("09:00"), at("10:30"));
    rig.start();
    const auto view = rig.show("uid-e");
    // Empty location and repetition still get a chip, since this block can be edited; the calendar
    // chip is plain and not active.
    EXPECT_EQ(chipLines(*view),
        (QStringList { "Today [time, active]", "09:00–10:30 [time, active]", "Mirvo [plain]",
            "+ Location [empty, active]", "+ Repeat [empty, active]" }));
    // blockColor() gives the colour without the leading "#", which QColor needs. The dot must
    // match the colour of the block itself.
    EXPECT_EQ(
        view->chips()->chip(Kind::calendar)->dot(), QColor("#" + rig.state->blockColor(view->event(), {})));
    EXPECT_EQ(view->header()->subline()->text(),
        CalendarService::displayShortDay(view->fields().start).replace(". ", " ") + " · 09:00–10:30");
    // Without a task the colour bar is shown and the checkbox is not; with a linked task it is the
    // other way round.
    EXPECT_FALSE(view->header()->checkbox()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->header()->colorBar()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->header()->titleField()->isVisibleTo(view.get()));
}

struct RepeatCase
{
    // Used as the suffix of the test's name, so it must be unique in its suite and hold only
    // letters, digits or underscores.
    const char *name;
    // The value of RRULE, without the property's name.
    QString rule;
    QString chip;
};

class PreviewRepeatChip : public testing::TestWithParam<RepeatCase>
{
};

TEST_P(PreviewRepeatChip, NamesTheRepetition)
{
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Serie", at("09:00"), at("10:00"), "RRULE:" + GetParam().rule);
    rig.start();
    // One occurrence of a series is addressed by the uid, "@" and its day.
    const auto view = rig.show("uid-e@" + PreviewRig::today());
    const Chip *chip = view->chips()->chip(Kind::repeat);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), GetParam().chip);
    EXPECT_EQ(chip->style(), Chip::Style::plain);
    // The rule is kept as a custom one exactly when the chip has no word of its own for it.
    EXPECT_EQ(view->customRule().has_value(), GetParam().chip == "Custom rule");
}

// Weekly, daily and Monday to Friday have names. An interval of 2 turns even a weekly rule into a
// custom one, as does a yearly frequency.
INSTANTIATE_TEST_SUITE_P(Rules, PreviewRepeatChip,
    testing::Values(RepeatCase { "Weekly", "FREQ=WEEKLY", "wöchentlich" },
        RepeatCase { "Daily", "FREQ=DAILY", "täglich" },
        RepeatCase { "Weekdays", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "werktags" },
        RepeatCase { "EveryOtherWeek", "FREQ=WEEKLY;INTERVAL=2", "Custom rule" },
        RepeatCase { "Yearly", "FREQ=YEARLY", "Custom rule" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PreviewChips, AnEventOfAnotherCalendarIsShownReadOnly)
{
    PreviewRig rig;
    rig.home.item(
        "o.ics", "uid-o", "Teamrunde mit einem langen Titel", at("14:00"), at("15:00"), {}, "Work/team");
    // The extra properties are separated by line breaks; here they add a location and a daily
    // repetition.
    rig.home.item("p.ics", "uid-p", "Jour fixe", at("16:00"), at("17:00"),
        "LOCATION:Raum 2\nRRULE:FREQ=DAILY", "Work/team");
    rig.start();
    const auto plain = rig.show("uid-o");
    // No "+ Location" or "+ Repeat" here: a read-only event gets chips only for what it has.
    EXPECT_EQ(chipLines(*plain), (QStringList { "Today [time]", "14:00–15:00 [time]", "Team [plain]" }));
    // The title is a wrapping label instead of a line edit, so a long one can be read in full.
    EXPECT_FALSE(plain->header()->titleField()->isVisibleTo(plain.get()));
    EXPECT_TRUE(plain->header()->titleText()->isVisibleTo(plain.get()));
    EXPECT_EQ(plain->header()->titleText()->text(), "Teamrunde mit einem langen Titel");
    EXPECT_TRUE(plain->header()->titleText()->wordWrap());

    const auto repeating = rig.show("uid-p@" + PreviewRig::today());
    EXPECT_EQ(chipLines(*repeating),
        (QStringList {
            "Today [time]", "16:00–17:00 [time]", "Team [plain]", "Raum 2 [plain]", "täglich [plain]" }));
    // An inactive chip opens nothing.
    QTest::mouseClick(repeating->chips()->chip(Kind::day), Qt::LeftButton);
    EXPECT_EQ(repeating->chips()->openPopover(), nullptr);
}

struct TaskCase
{
    const char *name;
    // Checkbox, title and priority as the note has them; the test appends the date, the times and
    // the marker.
    QString line; // before the date and marker
    QString symbol;
    QString tooltip;
    QString priorityChip;
};

class PreviewLinkedTask : public testing::TestWithParam<TaskCase>
{
};

TEST_P(PreviewLinkedTask, ShowsTheCheckboxAndThePriorityWhetherEditableOrNot)
{
    const TaskCase &c = GetParam();
    // The first calendar is editable, the second read-only. A new rig for each keeps the runs
    // apart.
    for (const QString calendar : { "Lokal/mirvo", "Work/team" }) {
        PreviewRig rig;
        rig.home.item("e.ics", "uid-e", "Bericht", at("09:00"), at("10:00"), {}, calendar);
        rig.write("Notes/Plan.md",
            ("# Plan\n\n\n\n" + c.line + " >" + PreviewRig::today() + " 09:00-10:00 <!-- evt:uid-e -->\n")
                .toUtf8());
        rig.start();
        const auto view = rig.show("uid-e");
        EventPreviewHeader *header = view->header();
        EXPECT_TRUE(header->checkbox()->isVisibleTo(view.get()));
        EXPECT_FALSE(header->colorBar()->isVisibleTo(view.get()));
        EXPECT_EQ(header->checkbox()->property("symbol").toString(), c.symbol);
        EXPECT_EQ(header->checkbox()->toolTip(), c.tooltip);
        EXPECT_EQ(header->subline()->text(), "Task from Plan · line 5");
        ASSERT_NE(view->chips()->chip(Kind::priority), nullptr);
        EXPECT_EQ(view->chips()->chip(Kind::priority)->text(), c.priorityChip);
        // Active for the read-only calendar too, because a priority is written to the task's line
        // in the note and not to the event.
        EXPECT_TRUE(view->chips()->chip(Kind::priority)->active());
        // A linked task leaves out the chips for repetition and note, even the empty "+ Repeat"
        // that an editable block without a task offers.
        EXPECT_EQ(view->chips()->chip(Kind::repeat), nullptr);
        EXPECT_EQ(view->chips()->chip(Kind::note), nullptr);
    }
}

// "!hoch" shows as High and "!niedrig" as Low; a line without a mark gives the placeholder. Only
// the finished task offers to reopen.
INSTANTIATE_TEST_SUITE_P(Tasks, PreviewLinkedTask,
    testing::Values(TaskCase { "Open", "- [ ] Bericht", "circle", "Complete task", "+ Priority" },
        TaskCase { "Done", "- [x] Bericht !hoch", "checkmark.circle.fill", "Reopen", "High" },
        TaskCase {
            "InProgress", "- [/] Bericht !niedrig", "circle.lefthalf.filled", "Complete task", "Low" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PreviewChips, ThePriorityListTicksTheTasksOwnAndWritesTheChoice)
{
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Bericht", at("09:00"), at("10:00"));
    rig.write(
        "Plan.md", ("- [ ] Bericht >" + PreviewRig::today() + " 09:00-10:00 <!-- evt:uid-e -->\n").toUtf8());
    rig.start();
    const auto view = rig.show("uid-e");
    QTest::mouseClick(view->chips()->chip(Kind::priority), Qt::LeftButton);
    Popover *popover = view->chips()->openPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    auto *list = qobject_cast<PriorityList *>(popover->content());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 6);
    QStringList names;
    for (QAbstractButton *row : list->rows())
        names << row->accessibleName();
    EXPECT_EQ(names, (QStringList { "Highest", "High", "Medium", "Low", "Very low", "None" }));
    // Rows count from 0, so 5 is "None": the line has no priority yet.
    EXPECT_EQ(list->checkedRow(), 5);

    // Turns null by itself once the popover is destroyed, which a plain pointer could not show.
    const QPointer<Popover> open = popover;
    // Row 1 is "High"; its mark goes between the title and the date.
    list->rows()[1]->click();
    EXPECT_EQ(rig.read("Plan.md"),
        "- [ ] Bericht !hoch >" + PreviewRig::today() + " 09:00-10:00 <!-- evt:uid-e -->\n");
    // A deferred delete acts only when its event is delivered, so it is delivered here before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "the list closes after a choice";
    // The chip is looked up anew on each turn and may be missing for a moment, so no pointer to it
    // is kept across turns.
    EXPECT_TRUE(mirvo::test::turnUntil([&] {
        const Chip *chip = view->chips()->chip(Kind::priority);
        return chip && chip->text() == "High";
    }));
}

TEST(PreviewChips, TheEditorsOpenBelowTheirChipsOnlyForAnEditableBlock)
{
    PreviewRig rig;
    // 63 minutes, a length off any five-minute step, to show that the draft takes it over
    // unrounded.
    rig.home.item("e.ics", "uid-e", "Fokus", at("09:00"), at("10:03"), "LOCATION:Raum 4");
    rig.start();
    const auto view = rig.show("uid-e");
    QTest::mouseClick(view->chips()->chip(Kind::time), Qt::LeftButton);
    ASSERT_NE(view->chips()->openPopover(), nullptr);
    EXPECT_EQ(view->fields().draftDuration, 63);
    EXPECT_EQ(view->fields().draftStart, view->fields().start);
    EXPECT_EQ(view->chips()->openPopover()->width(), 360);
    // Clicked while the time editor is still open; the popover is then asked for again, as it
    // belongs to another chip now.
    QTest::mouseClick(view->chips()->chip(Kind::location), Qt::LeftButton);
    EXPECT_EQ(view->fields().draftLocation, "Raum 4");
    const Popover *popover = view->chips()->openPopover();
    ASSERT_NE(popover, nullptr);
    // In screen coordinates, like the popover's geometry. The chip's top plus its height is the
    // first row below it.
    const int chipBottom = view->chips()->chip(Kind::location)->mapToGlobal(QPoint(0, 0)).y()
        + view->chips()->chip(Kind::location)->height();
    EXPECT_GE(popover->geometry().top(), chipBottom);
}

TEST(PreviewCard, TheArrowPointsAtTheOffsetButKeepsToTheEdge)
{
    // Half the arrow's width of 18 is taken off the offset so that its tip meets it: 100 - 9 = 91
    // and 16 - 9 = 7. The result is never below 4, so 10, which would give 1, is raised to 4,
    // while 13 just reaches it.
    EXPECT_EQ(EventPreviewCard::arrowIndent(10), 4);
    EXPECT_EQ(EventPreviewCard::arrowIndent(100), 91);
    EXPECT_EQ(EventPreviewCard::arrowIndent(13), 4);
    EXPECT_EQ(EventPreviewCard::arrowIndent(16), 7);

    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Fokus", at("09:00"), at("10:00"));
    rig.start();
    EventPreviewCard card(eventPortsOf(*rig.state), rig.event("uid-e"), 100);
    card.show();
    // The card keeps a margin of 6 around its content, so the arrow starts at 6 + 91 = 97. It is 9
    // high, which puts the preview's top at 6 + 9 = 15.
    EXPECT_EQ(card.arrow()->geometry(), QRect(6 + 91, 6, 18, 9));
    EXPECT_EQ(card.preview()->geometry().topLeft(), QPoint(6, 15));
    EXPECT_EQ(card.preview()->width(), 380);
    EXPECT_EQ(card.preview()->fields().title, "Fokus");
}

} // namespace
