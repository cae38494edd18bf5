/*
 * Runs the whole day timeline on calendar files in a temporary home and checks what a user would
 * see: blocks, band, header, scroll position and the sheet a drawn slot opens. A test writes its
 * events, starts the rig, shows the timeline, then refreshes, resizes or clicks and calls settle()
 * before it looks. Counters for layouts and made blocks, together with the version of the timeline
 * state, show that work was left out where nothing had changed, which the picture alone could not
 * tell.
 */
#include "TimelineRig.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/planning/timeline/AllDayBand.h"
#include "ui/planning/timeline/DayTimelineHeader.h"
#include "ui/planning/timeline/SlotDragLayer.h"
#include "ui/tasks/NewTaskSheetOpener.h"

#include <QLocale>
#include <QTest>
#include <QToolButton>

namespace mirvo::test {
namespace {

// Finds the button by its object name. The assertion needs a void function and leaves only this
// helper when it fails, so the calling test goes on with its next line.
void click(DayTimeline &timeline, const char *button)
{
    auto *b = timeline.findChild<QToolButton *>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
}

// Two overlapping blocks and a 20-hour event today.
TimelineRig &busyDay(TimelineRig &rig)
{
    rig.home.item("a.ics", "a", "Standup", TimelineRig::todayText(9), TimelineRig::todayText(10));
    rig.home.item("b.ics", "b", "Review", TimelineRig::todayText(9, 30), TimelineRig::todayText(10, 30));
    // 1:00 to 21:00 is exactly 20 hours, enough for the band, so the grid is left with two blocks
    // and its usual hours from 7 to 20.
    rig.home.item("c.ics", "c", "Conference", TimelineRig::todayText(1), TimelineRig::todayText(21));
    rig.start();
    return rig;
}

TEST(DayTimeline, PlacesBlocksSideBySideAndLongEventsInTheBand)
{
    TimelineRig rig;
    busyDay(rig).show();
    EXPECT_EQ(rig.timeline->band().chipTexts(), QStringList { "Conference" });
    EXPECT_TRUE(rig.timeline->band().isVisible());
    const auto blocks = rig.timeline->hourGrid().blocks();
    ASSERT_EQ(blocks.size(), 2);
    const QRect a = blocks[0]->geometry();
    const QRect b = blocks[1]->geometry();
    EXPECT_EQ(a.width(), b.width());
    EXPECT_FALSE(a.intersects(b)) << "overlapping events never cover each other";
    EXPECT_EQ(rig.timeline->header().title(), L("Today"));
}

TEST(DayTimeline, ARefreshKeepsBlocksAndWhereTheGridIsScrolled)
{
    TimelineRig rig;
    busyDay(rig).show(QSize(360, 400));
    const int made = rig.timeline->hourGrid().blocksMade();
    ASSERT_EQ(made, 2);
    QScrollBar *bar = rig.timeline->scrollArea().verticalScrollBar();
    // Thirteen hours of at least 44 pixels need 572, more than the 400 of the whole timeline, so
    // there is room to scroll.
    ASSERT_GT(bar->maximum(), 50) << "a short viewport scrolls";
    // A place in the middle, so a jump to either end would be noticed.
    bar->setValue(bar->maximum() / 2 + 7);
    const int scrolled = bar->value();
    const int version = rig.state->timeline().version();
    rig.state->refreshEvents();
    rig.settle();
    // The new version proves that the refresh took place; without it the unchanged values below
    // would prove nothing.
    EXPECT_EQ(rig.state->timeline().version(), version + 1);
    EXPECT_EQ(rig.timeline->hourGrid().blocksMade(), made) << "nothing changed, so no block is made anew";
    EXPECT_EQ(bar->value(), scrolled) << "a refresh does not scroll";
}

// Counts the paints of the widgets it watches.
struct PaintCount : QObject
{
    QHash<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// Every refresh moves the version on. With the day, its events and the size as they were, only
// the time moved: the grid is not laid out again, the now line follows the time and only a block
// whose end the time has passed since is drawn again (as ended).
TEST(DayTimeline, ARefreshWithNothingChangedRedrawsOnlyWhatTheTimeMoved)
{
    TimelineRig rig;
    rig.home.item("e.ics", "e", "Early", TimelineRig::todayText(6), TimelineRig::todayText(7));
    busyDay(rig).show();
    ASSERT_EQ(rig.timeline->hourGrid().blocks().size(), 3);
    const int layouts = rig.timeline->layoutCount();
    const int made = rig.timeline->hourGrid().blocksMade();
    rig.state->refreshEvents();
    rig.settle();
    EXPECT_EQ(rig.timeline->layoutCount(), layouts);
    EXPECT_EQ(rig.timeline->hourGrid().blocksMade(), made);

    // From 5:00 to 8:00 Early ended (at 7:00); Standup and Review (9:00 to 10:30) did not, and the
    // now line passed over none of them.
    PaintCount count;
    for (EventBlockView *block : rig.timeline->hourGrid().blocks())
        block->installEventFilter(&count);
    const int width = rig.timeline->hourGrid().width();
    // Sets a known starting time at which none of the blocks has ended, whatever the real clock
    // says. The paints this causes are cleared before the step that counts.
    rig.timeline->hourGrid().tick(width, TimelineRig::todayAt(5));
    rig.settle();
    count.paints.clear();
    rig.timeline->hourGrid().tick(width, TimelineRig::todayAt(8));
    rig.settle();
    QStringList drawn;
    // The filter sits on blocks only, so the cast holds. The hash has no fixed order, which does
    // not matter while a single title is expected.
    for (auto it = count.paints.cbegin(); it != count.paints.cend(); ++it)
        drawn << static_cast<EventBlockView *>(it.key())->event().title;
    EXPECT_EQ(drawn, QStringList { "Early" });

    // A changed event is laid out again.
    rig.home.item("d.ics", "d", "Lunch", TimelineRig::todayText(12), TimelineRig::todayText(13));
    rig.state->refreshEvents();
    rig.settle();
    // One more layout than at the start also shows that neither the first refresh nor the two
    // ticks caused one.
    EXPECT_EQ(rig.timeline->layoutCount(), layouts + 1);
    EXPECT_EQ(rig.timeline->hourGrid().blocks().size(), 4);
}

TEST(DayTimeline, ResizesWithinOneTurnLayOutOnce)
{
    TimelineRig rig;
    busyDay(rig).show();
    const int before = rig.timeline->layoutCount();
    // No events are processed between these resizes, so their layouts can be joined into one, made
    // for the last height.
    for (int h : { 710, 720, 730, 740 })
        rig.timeline->resize(360, h);
    rig.settle();
    EXPECT_EQ(rig.timeline->layoutCount(), before + 1);
    // The band event does not widen the hours, so 13 of them share the viewport, each at least 44
    // pixels tall.
    EXPECT_NEAR(rig.grid()->hourHeight(),
        std::max(44.0, rig.timeline->scrollArea().viewport()->height() / 13.0), 0.01);
}

TEST(DayTimeline, HeaderSwitchesDaysAndScrollsOnlyWhenTheDayChanges)
{
    TimelineRig rig;
    rig.home.item("t.ics", "t", "Today talk", TimelineRig::todayText(14), TimelineRig::todayText(15));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    rig.home.item("n.ics", "n", "Next", tomorrow.toString("yyyy-MM-dd") + " 16:00",
        tomorrow.toString("yyyy-MM-dd") + " 17:00");
    rig.start();
    rig.show(QSize(360, 300));
    QScrollBar *bar = rig.timeline->scrollArea().verticalScrollBar();

    click(*rig.timeline, "nextDay");
    rig.settle();
    EXPECT_EQ(rig.state->timeline().date(), tomorrow);
    EXPECT_EQ(rig.timeline->header().title(), QLocale().toString(tomorrow, "ddd, dd.MM."));
    ASSERT_EQ(rig.timeline->hourGrid().blocks().size(), 1);
    EXPECT_EQ(rig.timeline->hourGrid().blocks()[0]->event().title, "Next");
    // The event starts at 16:00, so row 15 is the target. It lies 8 hours below 7:00, 352 pixels
    // at 44 an hour, which can be more than the bar reaches; then the bar stops at its maximum.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), *rig.timeline->hourGrid().rowTop(15)))
        << "another day scrolls to the hour before its first event";

    click(*rig.timeline, "previousDay");
    rig.settle();
    EXPECT_EQ(rig.state->timeline().date(), QDate::currentDate());
    // Leaves today again, so that the title click below really has to change the day.
    click(*rig.timeline, "nextDay");
    rig.settle();
    click(*rig.timeline, "dayTitle");
    rig.settle();
    EXPECT_EQ(rig.state->timeline().date(), QDate::currentDate());
    EXPECT_EQ(rig.timeline->header().title(), L("Today"));

    bar->setValue(bar->maximum() / 3 + 5);
    const int scrolled = bar->value();
    const int version = rig.state->timeline().version();
    click(*rig.timeline, "dayTitle");
    rig.settle();
    EXPECT_EQ(rig.state->timeline().version(), version + 1) << "the title refreshes the events";
    EXPECT_EQ(bar->value(), scrolled) << "but today was shown already: no scroll";
}

TEST(DayTimeline, ADrawnSlotOpensTheNewTaskSheet)
{
    TimelineRig rig;
    rig.start();
    rig.show();
    std::optional<NewTaskSheetOpener::Request> asked;
    NewTaskSheetOpener::setOpener(
        [&asked](const NewTaskPorts &, QWidget *, const NewTaskSheetOpener::Request &request,
            std::function<void()>) { asked = request; });
    SlotDragLayer &layer = rig.timeline->hourGrid().slotLayer();
    const double hour = rig.grid()->hourHeight();
    // Cutting to whole pixels loses less than one, and a quarter is at least 11 pixels tall, so
    // both ends still snap to the full hour.
    QTest::mousePress(&layer, Qt::LeftButton, Qt::NoModifier, QPoint(30, int(hour * 2)));
    QTest::mouseMove(&layer, QPoint(30, int(hour * 3)));
    QTest::mouseRelease(&layer, Qt::LeftButton, Qt::NoModifier, QPoint(30, int(hour * 3)));
    // The opener holds a reference to the local variable asked, so it is taken out before the
    // first assertion that could leave the test early.
    NewTaskSheetOpener::setOpener({});
    ASSERT_TRUE(asked && asked->slot);
    EXPECT_EQ(asked->status, TaskStatus::open);
    // An empty day starts at 7:00, so the slot runs from 9:00 to 10:00.
    EXPECT_EQ(asked->slot->start, rig.grid()->dayStart().addSecs(2 * 3600));
    EXPECT_EQ(asked->slot->end, rig.grid()->dayStart().addSecs(3 * 3600));
}

} // namespace
} // namespace mirvo::test
