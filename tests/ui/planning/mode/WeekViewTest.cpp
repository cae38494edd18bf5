/*
 * Drives the week view over a temporary vault and calendar store: events on disk become blocks in
 * seven day columns, and a task dropped on a column becomes an event on disk and a changed task
 * line. The tests write their files, start the state and then open the view, whose first load is
 * finished when open() returns. Counters of loads, layouts and created blocks show how much work a
 * change causes, not only that the result is right. Days are offsets from this week's Monday, so
 * the tests hold in any week.
 */
#include "Drops.h"
#include "support/Khal.h"
#include "ui/planning/PreviewRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/TimelineModel.h"
#include "core/tasks/TaskParser.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/planning/mode/WeekDayColumn.h"
#include "ui/planning/mode/WeekGeometry.h"
#include "ui/planning/mode/WeekView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::PreviewRig;
using mirvo::test::turnUntil;

namespace {

// Monday of the week shown on opening, as the task lines and .ics items write days.
QDate monday()
{
    return WeekView::startOfWeek(QDate::currentDate());
}
QString dayText(int offset)
{
    // Offset 0 is Monday and 6 Sunday; larger ones reach into the next week, so 8 is its Tuesday.
    return monday().addDays(offset).toString("yyyy-MM-dd");
}

// A week view shown at a width that gives columns of 100 pixels, its first load done.
struct WeekRig : PreviewRig
{
    // Destroyed before the state in the base rig, on whose ports and timeline it works.
    std::unique_ptr<WeekView> view;

    // Needs start() first, since it dereferences the state.
    WeekView &open()
    {
        view = std::make_unique<WeekView>(planningPortsOf(*state), state->timeline());
        view->resize(744 + 40, 900);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Shown, read, and placed at the width the window settled on.
        EXPECT_TRUE(turnUntil([&] { return view->loadCount() > 0 && !view->resizing(); }));
        return *view;
    }
    // Reads the note from disk at the time of the call; the line counts from zero. A line past the
    // end gives an empty string to parse, not a failed access.
    std::optional<VaultTask> task(const QString &note, int line) const
    {
        const QStringList lines = read(note).split('\n');
        // The parameter hides the method of the same name, so the method has to be called through
        // this.
        return TaskParser::parse(lines.value(line), this->note(note), line);
    }
};

TEST(WeekView, StartsAtTheCurrentWeekAndPagesByWeeks)
{
    WeekRig rig;
    rig.start();
    WeekView &view = rig.open();
    EXPECT_EQ(view.weekStart(), monday());
    EXPECT_EQ(view.weekLabel(), QString("Week %1").arg(monday().weekNumber()));
    // The step is given in days, so a week is 7, unlike the month view, which moves by months.
    view.shift(7);
    EXPECT_EQ(view.weekStart(), monday().addDays(7));
    EXPECT_EQ(view.weekButton()->text(), QString("Week %1").arg(monday().addDays(7).weekNumber()));
    view.weekButton()->click();
    EXPECT_EQ(view.weekStart(), monday());
}

TEST(WeekView, LoadsTheWeekOnceAndPlacesEachDaysBlocks)
{
    WeekRig rig;
    rig.home.item("a.ics", "uid-a", "Planung", dayText(1) + " 09:00", dayText(1) + " 10:00");
    rig.home.item("b.ics", "uid-b", "Review", dayText(1) + " 09:15", dayText(1) + " 10:30");
    rig.home.item("c.ics", "uid-c", "Anruf", dayText(1) + " 09:30", dayText(1) + " 11:00");
    rig.home.item("d.ics", "uid-d", "Kurz", dayText(3) + " 08:00", dayText(3) + " 08:10");
    // Lies on Tuesday of the following week: it must be missing from the first load and appear in
    // column 1 after the view moves on by 7 days.
    rig.home.item("e.ics", "uid-e", "Nächste Woche", dayText(8) + " 08:00", dayText(8) + " 09:00");
    rig.start();
    WeekView &view = rig.open();
    const double width = view.columnWidth();
    const auto blocks = view.column(1)->blocks();
    ASSERT_EQ(blocks.size(), 3);
    // Side by side, each a third of the column less the margins, none covering another.
    const double inner = (width - 4) / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(blocks[i]->geometry().left(), inner * i + 2, 1) << i;
        EXPECT_NEAR(blocks[i]->width(), inner - 2, 1) << i;
        EXPECT_EQ(blocks[i]->dayWidth(), width);
    }
    // 09:00 is three hours below the top of the day at 06:00, at 44 pixels each.
    EXPECT_EQ(blocks[0]->geometry().top(), 132);
    ASSERT_EQ(view.column(3)->blocks().size(), 1);
    // Ten minutes alone would be too low to read or hit, so the least height applies.
    EXPECT_EQ(view.column(3)->blocks()[0]->height(), 18);
    EXPECT_TRUE(view.column(0)->blocks().isEmpty());
    EXPECT_FALSE(view.eventsByDay().contains(dayText(8)));

    // A refresh that changed nothing reads the week again but keeps every block.
    const int loads = view.loadCount();
    rig.state->timeline().bumpVersion();
    // The load runs within the call above, so the count can be compared at once, and it must rise
    // by exactly one.
    EXPECT_EQ(view.loadCount(), loads + 1);
    // Compares pointers: the very same widgets must still be there, not equal new ones. Replacing
    // them would also take away whatever is open on a block.
    EXPECT_EQ(view.column(1)->blocks(), blocks);
    EXPECT_EQ(view.column(1)->createdByLastPlacement(), 0);

    view.shift(7);
    ASSERT_EQ(view.column(1)->blocks().size(), 1);
    EXPECT_EQ(view.column(1)->blocks()[0]->event().title, "Nächste Woche");
    EXPECT_TRUE(view.column(3)->blocks().isEmpty());
}

TEST(WeekView, ABurstOfNewWidthsPlacesTheBlocksOnceItRests)
{
    WeekRig rig;
    rig.home.item("a.ics", "uid-a", "Planung", dayText(2) + " 09:00", dayText(2) + " 10:00");
    rig.start();
    WeekView &view = rig.open();
    QSignalSpy laidOut(&view, &WeekView::laidOut);
    const int width = view.width();
    // All five sizes are set without returning to the event loop, so a timer cannot fire in
    // between. Each step adds 28 pixels, 4 to a column.
    for (int step = 1; step <= 5; ++step)
        view.resize(width + 28 * step, view.height());
    // The first step at once, the rest once the burst rests.
    EXPECT_LE(laidOut.size(), 1);
    EXPECT_TRUE(view.resizing());
    ASSERT_TRUE(turnUntil([&] { return !view.resizing(); }));
    // Two in all, the first step and the final width; the three widths in between cause no layout
    // of their own.
    EXPECT_EQ(laidOut.size(), 2);
    // The block's day width is optional; a missing one becomes 0 and fails the comparison.
    EXPECT_DOUBLE_EQ(view.column(2)->blocks().at(0)->dayWidth().value_or(0), view.columnWidth());
    // The position is cut to whole pixels, not rounded, and the header must follow the same rule
    // to stay above its column.
    EXPECT_EQ(view.column(2)->geometry().left(), int(view.columnWidth() * 2 + WeekGeometry::kGutter));
    EXPECT_EQ(view.dayHeader(2)->geometry().left(), view.column(2)->geometry().left());
}

struct DropCase
{
    const char *name;
    // Measured from the top of the column, 11 pixels to the quarter hour: 50 is nearest to the
    // fifth quarter, 07:15. The task names no duration, and its block lasts an hour.
    double y;
    const char *start;
    const char *end;
};

class WeekDrop : public testing::TestWithParam<DropCase>
{
};

// A task dragged from a list onto Tuesday becomes a block in the target calendar at the quarter
// hour under the pointer; khal reads it there, and the task line carries it.
TEST_P(WeekDrop, BlocksTheTaskAtTheSnappedQuarterHour)
{
    const DropCase &c = GetParam();
    WeekRig rig;
    rig.write("Projekte/Plan.md", "# Plan\n\n- [ ] Angebot schreiben\n");
    rig.start();
    WeekView &view = rig.open();
    const auto task = rig.task("Projekte/Plan.md", 2);
    ASSERT_TRUE(task);
    const int loads = view.loadCount();

    EXPECT_TRUE(test::dropText(view.column(1), TimeBlocking::dragToken(*task), QPointF(20, c.y)));
    // The drop is handled within dropText, so the new load has already been counted here.
    EXPECT_GT(view.loadCount(), loads);

    const QString day = dayText(1);
    // The task is also marked as begun, with "[/]". The comparison stops after "evt:", because the
    // event's identifier is created by the drop and not known beforehand.
    EXPECT_TRUE(
        rig.read("Projekte/Plan.md")
            .contains(QString("- [/] Angebot schreiben >%1 %2-%3 <!-- evt:").arg(day, c.start, c.end)))
        << rig.read("Projekte/Plan.md").toStdString();
    test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    // Skips only what needs khal; the checks of the task line and the load have already run.
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(
        khal.list(day, "1d"), QStringList { QString("%1 %2-%3 Angebot schreiben").arg(day, c.start, c.end) });
}

INSTANTIATE_TEST_SUITE_P(Heights, WeekDrop,
    testing::Values(DropCase { "Fifty", 50, "07:15", "08:15" },
        DropCase { "HalfAQuarter", 5.5, "06:15", "07:15" }, DropCase { "Five", 5, "06:00", "07:00" }),
    [](const auto &row) { return std::string(row.param.name); });

// Text from elsewhere is refused without a load; a token naming a note outside the vaults (whose
// line matches) is taken as a drop but changes nothing anywhere.
TEST(WeekView, ForeignDropsChangeNothing)
{
    WeekRig rig;
    rig.start();
    const QString outside = rig.home.home.filePath("Elsewhere/Secret.md");
    test::writeFile(outside, "- [ ] Fremd\n");
    WeekView &view = rig.open();
    const int loads = view.loadCount();
    EXPECT_FALSE(test::dropText(view.column(2), "just some text", QPointF(20, 50)));
    EXPECT_EQ(view.loadCount(), loads);

    // The token's fields are joined by the character with code 1: a fixed word, the note's path,
    // the line counted from zero and the line's text. Here line and text fit the file, so only the
    // note's place outside the vaults can keep it unchanged.
    const QString token = QStringList { "quorvel-task", outside, "0", "- [ ] Fremd" }.join(QChar(1));
    EXPECT_TRUE(test::dropText(view.column(2), token, QPointF(20, 50)));
    EXPECT_EQ(QString::fromUtf8(test::readFile(outside)), "- [ ] Fremd\n");
    EXPECT_TRUE(QDir(rig.home.root + "/Lokal/mirvo").entryList({ "*.ics" }, QDir::Files).isEmpty());
}

TEST(WeekView, TheDayHeadersNameTheDaysAndOpenTheirDailyNotes)
{
    WeekRig rig;
    rig.start();
    WeekView &view = rig.open();
    const QDate today = QDate::currentDate();
    // Between 0 for Monday and 6 for Sunday, the index of today's header and column.
    const int todayIndex = int(monday().daysTo(today));
    EXPECT_EQ(view.dayHeader(todayIndex)->text(), QLocale().toString(today, "ddd d."));
    EXPECT_TRUE(view.dayHeader(todayIndex)->font().bold());
    // The remainder leads from Sunday back to Monday, so there is a neighbour on each day of the
    // week.
    EXPECT_FALSE(view.dayHeader((todayIndex + 1) % 7)->font().bold());
    EXPECT_TRUE(view.column(todayIndex)->isToday());

    view.dayHeader(2)->click();
    const QString daily = rig.state->capture().dailyNoteURL(monday().addDays(2));
    // The test writes no note itself, so the daily note must exist on disk after the click as well
    // as being the opened one.
    EXPECT_TRUE(QFileInfo::exists(daily));
    EXPECT_EQ(rig.state->note().openedFile().value_or(QString()), daily);
}

} // namespace
