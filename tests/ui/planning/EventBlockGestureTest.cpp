/*
 * Drives event blocks with pointer events, or asks target() directly, and checks where moves and
 * resizes land, what is written to the calendar file and the linked task line, and what the block
 * shows meanwhile. A test puts its items in the rig, calls start() and only then takes a block,
 * because block() looks the event up by id. An hour is 60 pixels high, so a pixel is a minute.
 * Where khal is installed, some tests also read the written files back through it.
 */
#include "BlockRig.h"

#include "core/appstate/AppState.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/Khal.h"
#include "ui/kit/Popover.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/planning/blocks/EventBlockDragLabel.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

using namespace mirvo;
using mirvo::test::BlockRig;
using mirvo::test::click;
using mirvo::test::drag;
using mirvo::test::local;

namespace {

// Where a move or a resize by a pointer offset lands, with an hour 60 pixels high (a quarter hour
// is 15): halves round away from zero, and a move of less than half a quarter hour stays put.
struct SnapCase
{
    const char *name;
    // Pixels, downwards positive; with this scale also minutes before snapping.
    double dy;
    const char *start;
};

class EventBlockSnapTest : public testing::TestWithParam<SnapCase>
{
};

TEST_P(EventBlockSnapTest, VerticalMovesSnapToTheQuarterHour)
{
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "Focus", "2026-07-13 09:00", "2026-07-13 10:00");
    rig.start();
    // target() is pure arithmetic on the offset here: no pointer event is sent, so no drag
    // threshold plays a part and nothing is written.
    EXPECT_EQ(rig.block("uid-e")->target(GetParam().dy, 0), local(GetParam().start));
}

// In quarter hours the offsets are 50 / 15 = 3.33, giving 3 and so 09:45; 7.5 / 15 = 0.5, giving
// 1; -0.5, giving -1; and 7 / 15 = 0.47, giving 0.
INSTANTIATE_TEST_SUITE_P(Cases, EventBlockSnapTest,
    testing::Values(SnapCase { "Down50", 50, "2026-07-13 09:45" },
        SnapCase { "DownHalf", 7.5, "2026-07-13 09:15" }, SnapCase { "UpHalf", -7.5, "2026-07-13 08:45" },
        SnapCase { "Down7", 7, "2026-07-13 09:00" }),
    [](const auto &row) { return std::string(row.param.name); });

// A day shift counts wall-clock days: across the spring change 09:00 stays 09:00.
TEST(EventBlockTargetTest, DaysAreCalendarDaysAcrossDaylightSaving)
{
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "Focus", "2026-03-28 09:00", "2026-03-28 10:00");
    rig.start();
    EventBlockView *block = rig.block("uid-e", 60, 100.0);
    EXPECT_EQ(block->target(0, 1), local("2026-03-29 09:00"));
    // Both parts apply at once: 15 pixels add a quarter hour and -1 takes a day away.
    EXPECT_EQ(block->target(15, -1), local("2026-03-27 09:15"));
    // 09:00 is 08:00 UTC on the 28th and 07:00 UTC on the 29th. Adding 24 hours instead of a
    // calendar day would land at 10:00. The numbers hold in a central European time zone.
    EXPECT_EQ(block->target(0, 1).toUTC().time(), QTime(7, 0));
}

// Sideways in the week view the block jumps by whole day columns (100 pixels here).
struct SidewaysCase
{
    const char *name;
    // Pointer offset in pixels; negative is to the left.
    double dx;
    // Whole columns the block must jump, which are also the days added to the start.
    int days;
};

class EventBlockSidewaysTest : public testing::TestWithParam<SidewaysCase>
{
};

TEST_P(EventBlockSidewaysTest, WeekMovesJumpWholeColumns)
{
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "Focus", "2026-07-13 09:00", "2026-07-13 10:00");
    rig.start();
    EventBlockView *block = rig.block("uid-e", 60, 100.0);
    const QPoint rest = block->pos();
    // The gesture is kept in global coordinates. The block moves under the pointer while it is
    // dragged, so a position inside the block would shift along with it.
    const QPointF global = block->mapToGlobal(QPointF(80, 30));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(80, 30), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &press);
    const QPointF to = global + QPointF(GetParam().dx, 0);
    // The local position is mapped anew from the global one at each step, after the block may have
    // moved.
    QMouseEvent moved(
        QEvent::MouseMove, block->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &moved);
    EXPECT_EQ(block->dragDays(), GetParam().days);
    // The offset is that of the columns and not of the pointer: 149 pixels give 100, 150 give 200.
    EXPECT_EQ(block->dragOffsetX(), 100.0 * GetParam().days);
    EXPECT_EQ(block->pos(), rest + QPoint(100 * GetParam().days, 0));
    EXPECT_TRUE(block->isDragging());
    // The target is known while the button is still held; the calendar's own start is checked
    // after the release below.
    EXPECT_EQ(block->dragTarget(), local("2026-07-13 09:00").addDays(GetParam().days));
    QMouseEvent release(QEvent::MouseButtonRelease, block->mapFromGlobal(to), to, Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &release);
    EXPECT_EQ(rig.event("uid-e").start, local("2026-07-13 09:00").addDays(GetParam().days));
    rig.reindex();
}

// In columns these are 1.49, 1.5 and -0.5, which round to 1, 2 and -1: halves go away from zero,
// as they do for quarter hours.
INSTANTIATE_TEST_SUITE_P(Cases, EventBlockSidewaysTest,
    testing::Values(SidewaysCase { "Right149", 149, 1 }, SidewaysCase { "Right150", 150, 2 },
        SidewaysCase { "Left50", -50, -1 }),
    [](const auto &row) { return std::string(row.param.name); });

// Pointer drags on the block write the calendar file on release, which khal reads back, and the
// linked task line follows.
class EventBlockDragTest : public testing::Test
{
protected:
    // The files must be in place before start(). "uid-s" is linked to a task line, while "uid-r"
    // repeats weekly and has none, so the tests can tell a plain write from one that asks first.
    void SetUp() override
    {
        day = BlockRig::today();
        rig.home.item("s.ics", "uid-s", "Standup", day + " 09:00", day + " 10:00");
        rig.home.item("r.ics", "uid-r", "Weekly", day + " 14:00", day + " 15:00", "RRULE:FREQ=WEEKLY");
        rig.write("a.md", ("- [/] Standup >" + day + " 09:00-10:00 <!-- evt:uid-s -->\n").toUtf8());
        rig.start();
    }
    // Lists the events khal reads from the calendar folder, beginning today. Without khal the
    // result is one fixed sentence, and a caller has to compare with it before it checks any
    // entry.
    QStringList khalList(const QString &days = "1d") const
    {
        const mirvo::test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
        if (!khal.installed())
            return { "khal is not installed" };
        return khal.list(day, days);
    }
    void answer(EventBlockView *block, const QString &button)
    {
        // A drag on a repeating event returns with the question still open, so it can be answered
        // afterwards. A failed assertion leaves just this helper, and the test goes on.
        ASSERT_NE(block->openQuestion(), nullptr);
        for (QAbstractButton *b : block->openQuestion()->buttons())
            if (b->text() == button)
                b->click();
    }

    BlockRig rig;
    // Today as yyyy-MM-dd. It goes into file contents and into occurrence ids, which are a uid,
    // "@" and the day.
    QString day;
};

TEST_F(EventBlockDragTest, AMoveIsWrittenOnReleaseAndTheLineFollows)
{
    EventBlockView *block = rig.block("uid-s");
    // 50 pixels down snap to 45 minutes. The 3 sideways count for nothing, because this block was
    // given no day width.
    drag(block, QPoint(80, 20), QPointF(3, 50));
    EXPECT_FALSE(block->isDragging());
    EXPECT_EQ(rig.event("uid-s").start.time(), QTime(9, 45));
    // Just the times in the line change; its mark, text and link stay as they were.
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup >" + day + " 09:45-10:45 <!-- evt:uid-s -->\n");
    const QStringList listed = khalList();
    if (listed != QStringList { "khal is not installed" }) {
        EXPECT_EQ(listed, QStringList({ day + " 09:45-10:45 Standup", day + " 14:00-15:00 Weekly" }));
    }
    rig.reindex();
}

TEST_F(EventBlockDragTest, AMoveThatSnapsToTheStartWritesNothing)
{
    const QByteArray before = rig.item("s.ics");
    EventBlockView *block = rig.block("uid-s");
    // 7 pixels are less than half a quarter hour, so the target equals the start. It still counts
    // as a drag, since no preview is open afterwards.
    drag(block, QPoint(80, 20), QPointF(0, 7));
    EXPECT_EQ(rig.item("s.ics"), before);
    // Below the threshold it is a click: the preview opens instead.
    EXPECT_EQ(block->preview(), nullptr);
    click(block, QPoint(80, 20));
    ASSERT_NE(block->preview(), nullptr);
    EXPECT_TRUE(block->preview()->isVisible());
    EXPECT_NE(qobject_cast<EventPreviewView *>(block->preview()->content()), nullptr);
    block->preview()->close();
}

TEST_F(EventBlockDragTest, ResizingSnapsAndNeverGoesBelowAQuarterHour)
{
    EventBlockView *block = rig.block("uid-s");
    // The handle is the bottom 8 pixels.
    const QPoint handle(80, 56);
    const QPointF global = block->mapToGlobal(QPointF(handle));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(handle), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &press);
    QMouseEvent up(QEvent::MouseMove, QPointF(handle), global + QPointF(0, -100), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &up);
    // -100 pixels would snap to -105 minutes, but the hour can lose 45 at most so that a quarter
    // hour is left.
    EXPECT_EQ(block->resizeDelta(), -45);
    // The height has a floor of its own: 15 minutes would be 15 pixels, yet the block stays 18
    // high. The duration is therefore read from resizeDelta() and not from the height.
    EXPECT_EQ(block->height(), 18);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(handle), global + QPointF(0, -100),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &release);
    // The delta belongs to the running gesture and is cleared once the new end is written.
    EXPECT_EQ(block->resizeDelta(), 0);
    EXPECT_EQ(rig.event("uid-s").end.time(), QTime(9, 15));
    rig.reindex();

    // A new block takes up the event as written, now 09:00 to 09:15. In a block 15 pixels high the
    // point y = 12 lies on the handle, and 20 pixels down snap to one more quarter, so the end is
    // 09:30.
    EventBlockView *again = rig.block("uid-s", 15);
    drag(again, QPoint(80, 12), QPointF(0, 20));
    EXPECT_EQ(rig.event("uid-s").end.time(), QTime(9, 30));
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup >" + day + " 09:00-09:30 <!-- evt:uid-s -->\n");
    rig.reindex();
}

TEST_F(EventBlockDragTest, ARepeatingBlockAsksAndMovesOneOccurrence)
{
    // The id names one occurrence of the series, the one on this day.
    EventBlockView *block = rig.block("uid-r@" + day);
    drag(block, QPoint(80, 20), QPointF(0, 60));
    EXPECT_EQ(rig.event("uid-r@" + day).start.time(), QTime(14, 0)) << "nothing is written before the answer";
    answer(block, "Only this occurrence");
    EXPECT_EQ(rig.event("uid-r@" + day).start.time(), QTime(15, 0));
    const QString nextWeek = QDate::fromString(day, "yyyy-MM-dd").addDays(7).toString("yyyy-MM-dd");
    // The series itself keeps its time, so next week's occurrence has to stay at 14:00.
    EXPECT_EQ(rig.event("uid-r@" + nextWeek).start.time(), QTime(14, 0));
    // Eight days count today as the first and so reach the same weekday next week; seven would
    // stop a day short.
    const QStringList listed = khalList("8d");
    if (listed != QStringList { "khal is not installed" }) {
        EXPECT_TRUE(listed.contains(day + " 15:00-16:00 Weekly")) << listed.join('\n').toStdString();
        EXPECT_TRUE(listed.contains(nextWeek + " 14:00-15:00 Weekly")) << listed.join('\n').toStdString();
    }
    rig.reindex();
}

TEST_F(EventBlockDragTest, ARepeatingBlockMovesThisAndAllLaterOccurrences)
{
    EventBlockView *block = rig.block("uid-r@" + day);
    // 60 pixels up is an hour earlier, so this week and next week must both read 13:00.
    drag(block, QPoint(80, 20), QPointF(0, -60));
    answer(block, "All future occurrences");
    const QString nextWeek = QDate::fromString(day, "yyyy-MM-dd").addDays(7).toString("yyyy-MM-dd");
    const QStringList listed = khalList("8d");
    if (listed != QStringList { "khal is not installed" }) {
        EXPECT_TRUE(listed.contains(day + " 13:00-14:00 Weekly")) << listed.join('\n').toStdString();
        EXPECT_TRUE(listed.contains(nextWeek + " 13:00-14:00 Weekly")) << listed.join('\n').toStdString();
    }
    rig.reindex();
}

TEST_F(EventBlockDragTest, CancellingTheQuestionWritesNothing)
{
    const QByteArray before = rig.item("r.ics");
    EventBlockView *block = rig.block("uid-r@" + day);
    drag(block, QPoint(80, 20), QPointF(0, 60));
    answer(block, "Cancel");
    // The file is compared byte for byte, which also catches a rewrite that keeps the times but
    // changes anything else.
    EXPECT_EQ(rig.item("r.ics"), before);
}

TEST_F(EventBlockDragTest, TheStatusButtonCompletesTheLinkedTask)
{
    EventBlockView *block = rig.block("uid-s");
    // The rectangle is optional and is dereferenced below, so the test has to stop here when there
    // is no button.
    ASSERT_TRUE(block->statusButtonRect());
    EXPECT_EQ(block->toolTipAt(block->statusButtonRect()->center()), "Complete task");
    click(block, block->statusButtonRect()->center());
    EXPECT_EQ(rig.read("a.md"), "- [x] Standup >" + day + " 09:00-10:00 <!-- evt:uid-s -->\n");
    // The button takes the click for itself; elsewhere on the block the same click opens the
    // preview.
    EXPECT_EQ(block->preview(), nullptr);
    rig.reindex();
}

// A block as narrow as a week's shared column keeps its two buttons and shows its title on the
// line below them, cut with "…" where it goes on; a wider one keeps the title between them.
TEST_F(EventBlockDragTest, ANarrowBlockShowsItsTitleBelowItsButtons)
{
    EventBlockView *block = rig.block("uid-s", 44);
    ASSERT_TRUE(block->statusButtonRect() && block->noteButtonRect());
    block->resize(160, 44);
    const EventBlockView::TitleLines wide = block->titleLines();
    EXPECT_EQ(wide.lines, QStringList { "Standup" });
    EXPECT_GT(wide.box.left(), block->statusButtonRect()->right());
    EXPECT_LT(wide.box.right(), block->noteButtonRect()->left());

    // Each width must leave at least one letter of the title, whether it is cut or not.
    for (const int width : { 63, 40 }) {
        block->resize(width, 44);
        const EventBlockView::TitleLines narrow = block->titleLines();
        ASSERT_EQ(narrow.lines.size(), 1) << width;
        const QString shown = narrow.lines[0];
        // Without the "…" what remains must be a beginning of the title: "Stan…" is checked as
        // "Stan". A text that does not end in "…" has to be the whole title.
        const QString head = shown.endsWith(QChar(0x2026)) ? shown.chopped(1) : shown;
        EXPECT_FALSE(head.isEmpty()) << width;
        EXPECT_TRUE(QStringLiteral("Standup").startsWith(head)) << shown.toStdString();
        EXPECT_TRUE(shown == "Standup" || shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_GT(narrow.box.top(), block->statusButtonRect()->bottom()) << width;
        EXPECT_LE(narrow.box.bottom(), block->height()) << width;
        // A box that reaches past the block would be drawn outside its edges.
        EXPECT_TRUE(block->rect().contains(narrow.box)) << width;
    }
}

// The preview opens beside its block, on the side with room: near the screen's right edge it
// opens to the left instead of over the block.
TEST_F(EventBlockDragTest, ThePreviewOpensOnTheSideWithRoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool nearRight : { false, true }) {
        // The block starts 20 pixels into the column and is 160 wide, so in the right-hand case it
        // ends 11 pixels before the screen's last one, too little room for a preview.
        rig.column.move(nearRight ? screen.right() - 190 : screen.left(), screen.top());
        EventBlockView *block = rig.block("uid-s");
        click(block, QPoint(80, 20));
        ASSERT_NE(block->preview(), nullptr);
        // The preview's frame is in screen coordinates, so the block's rectangle is brought into
        // them before the two are compared.
        const QRect own(block->mapToGlobal(QPoint(0, 0)), block->size());
        const QRect preview = block->preview()->frameGeometry();
        if (nearRight)
            EXPECT_LE(preview.right(), own.left()) << "over its block";
        else
            EXPECT_GE(preview.left(), own.right()) << "over its block";
        block->preview()->close();
    }
}

} // namespace

namespace {

// On the day timeline a sideways part of a drag is ignored; while the block is dragged it floats
// above its neighbours under a label that names the target in the user's language.
TEST(EventBlockFloatTest, DayTimelineMovesOnlyInTimeAndTheLabelNamesTheTarget)
{
    BlockRig rig;
    rig.home.item("e.ics", "uid-e", "Focus", "2026-07-13 09:00", "2026-07-13 10:00");
    rig.home.item("n.ics", "uid-n", "Neighbour", "2026-07-13 10:00", "2026-07-13 11:00");
    rig.start();
    // A default-built QLocale copies the current default. That default holds for the whole
    // process, so it is put back after the release.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EventBlockView *block = rig.block("uid-e");
    // Made after the dragged block and so stacked above it at first, which is what makes the
    // change of order visible.
    EventBlockView *neighbour = rig.block("uid-n");
    const QPoint rest = block->pos();
    const QPointF global = block->mapToGlobal(QPointF(80, 20));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(80, 20), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &press);
    // No day width was given, so the 200 pixels sideways must not move the block or change the
    // day.
    const QPointF to = global + QPointF(200, 50);
    QMouseEvent moved(
        QEvent::MouseMove, block->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &moved);
    // In time the block follows the pointer by the full 50 pixels, while the label already names
    // the snapped 09:45.
    EXPECT_EQ(block->pos(), rest + QPoint(0, 50));
    EXPECT_EQ(block->dragDays(), 0);
    EXPECT_EQ(block->dragLabelText(), QString::fromUtf8("Mo. 13. 09:45"));
    ASSERT_NE(block->dragLabel(), nullptr);
    EXPECT_FALSE(block->dragLabel()->isHidden());
    // Qt draws later children above earlier ones. This is a reference to the live list, so the
    // check after the release sees the new order.
    const QObjectList &stack = rig.column.children();
    EXPECT_GT(stack.indexOf(block), stack.indexOf(neighbour)) << "a dragged block is drawn above the others";
    QMouseEvent release(QEvent::MouseButtonRelease, block->mapFromGlobal(to), to, Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(block, &release);
    QLocale::setDefault(before);
    EXPECT_LT(stack.indexOf(block), stack.indexOf(neighbour)) << "and back in its place after";
    EXPECT_TRUE(block->dragLabel()->isHidden());
    // The block returns to where it was placed even though the event now starts at 09:45: after a
    // drag it does not place itself at the new time.
    EXPECT_EQ(block->pos(), rest);
    EXPECT_EQ(rig.event("uid-e").start, local("2026-07-13 09:45"));
    rig.reindex();
}

} // namespace
