/*
 * Checks how a block's appearance is decided, in three stages that are tested apart. look() and
 * isOwn() choose a case from the calendar, the linked task, the clock and the colour setting;
 * EventBlockStyle::of() turns that case into colours without needing a view; and the block's
 * height decides how much text fits. The clock is replaced in the look tests, so their results do
 * not depend on the day they run.
 */
#include "BlockRig.h"

#include "core/appstate/AppState.h"
#include "core/tasks/TaskStatus.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "ui/planning/blocks/EventBlockStyle.h"
#include "ui/style/Brand.h"

using namespace mirvo;
using mirvo::test::BlockRig;
using mirvo::test::local;
using Look = EventBlockView::Look;

namespace {

struct LookCase
{
    const char *name;
    const char *calendar; // where the event lies
    const char *taskMark; // the linked task line's mark; nullptr: no task line
    // Decides whether the event has ended; it runs from 09:00 to 10:00 in each row.
    const char *clock; // "now"
    bool calendarColors;
    Look look;
    // Whether the block counts as the user's own: it lies in the target calendar or has a task
    // line, and calendar colours are off.
    bool own;
};

class EventBlockLookTest : public testing::TestWithParam<LookCase>
{
};

TEST_P(EventBlockLookTest, LookFollowsTheTaskTheClockAndTheColourSetting)
{
    const LookCase &c = GetParam();
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "Review", "2026-07-13 09:00", "2026-07-13 10:00", {}, c.calendar);
    if (c.taskMark)
        rig.write("a.md",
            QStringLiteral("- [%1] Review >2026-07-13 09:00-10:00 <!-- evt:uid-e -->\n")
                .arg(c.taskMark)
                .toUtf8());
    rig.start();
    // The setting is changed on the running state, before the block is made.
    if (c.calendarColors) {
        Config config = rig.state->config();
        config.useCalendarColors = true;
        rig.state->setConfig(config);
    }
    EventBlockView *block = rig.block("uid-e");
    // The row is captured by copy, so the clock stays valid for as long as the block keeps it.
    block->setClock([c] { return local(c.clock); });
    EXPECT_EQ(block->look(), c.look);
    EXPECT_EQ(block->isOwn(), c.own);
}

// With an open task an ended event is overdue, without a task merely past. A done or cancelled
// task gives finished whatever the clock says, here even at 09:00, before the end. An event of
// another calendar stays normal after its end unless a task line makes it own, and calendar
// colours override all of this.
INSTANTIATE_TEST_SUITE_P(Cases, EventBlockLookTest,
    testing::Values(
        LookCase { "OwnRunning", "Lokal/mirvo", nullptr, "2026-07-13 09:30", false, Look::normal, true },
        LookCase {
            "OwnEndedWithoutTask", "Lokal/mirvo", nullptr, "2026-07-13 10:01", false, Look::past, true },
        LookCase { "OpenTaskEnded", "Lokal/mirvo", " ", "2026-07-13 10:01", false, Look::overdue, true },
        LookCase { "OpenTaskNotEnded", "Lokal/mirvo", "/", "2026-07-13 09:59", false, Look::normal, true },
        LookCase { "DoneTask", "Lokal/mirvo", "x", "2026-07-13 09:00", false, Look::finished, true },
        LookCase { "CancelledTask", "Lokal/mirvo", "-", "2026-07-14 09:00", false, Look::finished, true },
        LookCase {
            "OtherCalendarEnded", "Work/team", nullptr, "2026-07-14 09:00", false, Look::normal, false },
        LookCase {
            "OtherCalendarWithTaskIsOwn", "Work/team", " ", "2026-07-14 09:00", false, Look::overdue, true },
        LookCase {
            "CalendarColorsNeverOwn", "Lokal/mirvo", "x", "2026-07-14 09:00", true, Look::normal, false }),
    [](const auto &row) { return std::string(row.param.name); });

// The colours of the parts, by whether the block is own and by its look.
TEST(EventBlockStyleTest, PartsTakeTheirColoursFromTheLook)
{
    const QPalette palette;
    const QColor base(0xFF, 0x5C, 0x57);
    const auto overdue = EventBlockStyle::of(base, true, Look::overdue, TaskStatus::open, palette);
    // QColor stores alpha as an integer, so a fraction such as 0.07 may come back slightly off and
    // is compared with a tolerance.
    EXPECT_NEAR(overdue.fill.alphaF(), 0.07, 0.01);
    EXPECT_EQ(overdue.border, base);
    EXPECT_EQ(overdue.borderWidth, 1.5);
    EXPECT_EQ(overdue.title, Brand::coralInk(palette));
    EXPECT_EQ(overdue.handle, Brand::coral());
    EXPECT_EQ(overdue.opacity, 1);

    const auto done = EventBlockStyle::of(base, true, Look::finished, TaskStatus::done, palette);
    EXPECT_EQ(done.fill, base);
    // Fully transparent: a finished block is one solid area without a visible edge.
    EXPECT_EQ(done.border.alpha(), 0);
    EXPECT_EQ(done.title, QColor(Qt::white));
    EXPECT_NEAR(done.statusSymbol.alphaF(), 0.85, 0.01);
    EXPECT_TRUE(done.semibold);
    EXPECT_TRUE(done.struckThrough);
    EXPECT_EQ(done.opacity, 0.55);

    // Done and cancelled share the finished look, so the strike-through has to come from the
    // task's status.
    const auto cancelled = EventBlockStyle::of(base, true, Look::finished, TaskStatus::cancelled, palette);
    EXPECT_FALSE(cancelled.struckThrough);
    EXPECT_EQ(EventBlockStyle::of(base, true, Look::past, std::nullopt, palette).opacity, 0.75);

    const auto other = EventBlockStyle::of(base, false, Look::normal, TaskStatus::done, palette);
    EXPECT_NEAR(other.fill.alphaF(), 0.14, 0.01);
    EXPECT_NEAR(other.border.alphaF(), 0.45, 0.01);
    EXPECT_EQ(other.borderWidth, 1);
    // On a block that is not own the look stays normal, and a done task shows in its symbol's
    // colour instead.
    EXPECT_EQ(other.statusSymbol, Brand::mint());
    EXPECT_FALSE(other.semibold);
    EXPECT_NE(EventBlockStyle::of(base, false, Look::normal, TaskStatus::open, palette).statusSymbol,
        Brand::mint());
}

// What the block shows at its height, and what it offers for an event of another calendar.
TEST(EventBlockContentTest, HeightDecidesTimeAndTitleLinesAndOnlyOwnBlocksHaveAHandle)
{
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "", "2026-07-13 09:00", "2026-07-13 10:30");
    rig.home.item("o.ics", "uid-o", "Foreign", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    rig.start();
    // The limits are tested from both sides: the time appears from 32 pixels on, a second title
    // line from 34.
    EXPECT_FALSE(rig.block("uid-e", 31)->showsTime());
    EXPECT_TRUE(rig.block("uid-e", 32)->showsTime());
    EXPECT_EQ(rig.block("uid-e", 33)->titleLineLimit(), 1);
    EXPECT_EQ(rig.block("uid-e", 34)->titleLineLimit(), 2);

    EventBlockView *own = rig.block("uid-e");
    // The event was written with an empty title, and the block shows a placeholder for it.
    EXPECT_EQ(own->title(), "?");
    EXPECT_EQ(own->timeText(), QString::fromUtf8("09:00–10:30"));
    ASSERT_TRUE(own->handleRect());
    EXPECT_EQ(own->handleRect()->height(), 8);
    EXPECT_EQ(own->toolTipAt(QPoint(80, 30)),
        QString::fromUtf8("Drag: move · bottom edge: change duration · right-click: view/note"));
    // A day width is what makes sideways moves possible, so the hint mentions them just for such a
    // block.
    EXPECT_EQ(rig.block("uid-e", 60, 100.0)->toolTipAt(QPoint(80, 30)),
        QString::fromUtf8("Drag: move (sideways = different day) · bottom edge: change duration · "
                          "right-click: view/note"));

    EventBlockView *foreign = rig.block("uid-o");
    // Without a handle the bottom edge offers no resize, and the hint below names the calendar in
    // place of the drag actions.
    EXPECT_FALSE(foreign->handleRect());
    EXPECT_EQ(
        foreign->toolTipAt(QPoint(80, 30)), QString::fromUtf8("Team (not movable) · right-click: view/note"));
}

} // namespace
