/*
 * Drives the month view over a real temporary vault and calendar store, from the events and notes
 * on disk to the cells on screen and back. Each test writes its files, starts the state, and only
 * then opens the view, which reads through the state's ports and timeline. Drops and double clicks
 * go to a day's cell as Qt events, and their effect is read from the note file, the calendar
 * folder or the opened note. Days are counted from the first of the current month, so the tests do
 * not depend on the date they run on.
 */
#include "Drops.h"
#include "ui/planning/PreviewRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/TimelineModel.h"
#include "core/tasks/TaskParser.h"
#include "ui/planning/mode/MonthDayCell.h"
#include "ui/planning/mode/MonthView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QTest>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::PreviewRig;
using mirvo::test::turnUntil;

namespace {

QDate firstOfMonth()
{
    return MonthView::startOfMonth(QDate::currentDate());
}
// The offset counts from zero: 9 is the 10th of the month. The offsets used here stay below 28, so
// the day exists even in February.
QString dayText(int offset)
{
    return firstOfMonth().addDays(offset).toString("yyyy-MM-dd");
}

// The view is a member of the derived rig and so is destroyed before the state it works on, which
// belongs to the base.
struct MonthRig : PreviewRig
{
    std::unique_ptr<MonthView> view;

    // Needs start() first, since it dereferences the state. Opening again replaces the earlier
    // view, and references to that one become invalid.
    MonthView &open(int height = 800)
    {
        view = std::make_unique<MonthView>(planningPortsOf(*state), state->timeline());
        view->resize(900, height);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        turnUntil([&] { return view->loadCount() > 0; });
        return *view;
    }
};

TEST(MonthView, StartsAtTheCurrentMonthWithMondayFirst)
{
    MonthRig rig;
    rig.start();
    MonthView &view = rig.open();
    EXPECT_EQ(view.monthStart(), firstOfMonth());
    EXPECT_EQ(view.weekdayTitles(), (QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }));
    EXPECT_EQ(view.cells().size() % 7, 0);
    int blanks = 0;
    while (!view.cells()[blanks])
        ++blanks;
    // Monday is day 1 in Qt, so a month that begins on a Wednesday has 3 − 1 = 2 blanks.
    EXPECT_EQ(blanks, firstOfMonth().dayOfWeek() - 1);
    EXPECT_TRUE(view.cell(QDate::currentDate())->isToday());
    // Blank cells are null pointers in the list, hence the check before asking for today.
    EXPECT_EQ(
        std::count_if(view.cells().begin(), view.cells().end(), [](auto *c) { return c && c->isToday(); }),
        1);

    view.shift(-1);
    EXPECT_EQ(view.monthStart(), firstOfMonth().addMonths(-1));
    // A day outside the shown month has no cell, even if it is today.
    EXPECT_EQ(view.cell(QDate::currentDate()), nullptr);
    view.titleButton()->click();
    EXPECT_EQ(view.monthStart(), firstOfMonth());
}

struct LinesCase
{
    const char *name;
    int viewHeight;
    int events;
};

class MonthCellLines : public testing::TestWithParam<LinesCase>
{
};

// A day lists as many of its events as its height has room for, by start, and counts the rest.
TEST_P(MonthCellLines, ShowWhatFitsAndCountTheRest)
{
    const LinesCase &c = GetParam();
    MonthRig rig;
    for (int i = 0; i < c.events; ++i) {
        // The hour is padded to two digits, giving 09:00, 10:00 and 11:00. The events start an
        // hour apart, so their order by start is the order of i.
        const QString start = QString("%1 %2:00").arg(dayText(9)).arg(9 + i, 2, 10, QChar('0'));
        const QString end = QString("%1 %2:30").arg(dayText(9)).arg(9 + i, 2, 10, QChar('0'));
        // The second event has no title, and its line is expected to read "?".
        rig.home.item(QString("e%1.ics").arg(i), QString("uid-%1").arg(i),
            i == 1 ? QString() : QString("Termin %1").arg(i), start, end);
    }
    rig.start();
    MonthView &view = rig.open(c.viewHeight);
    MonthDayCell *cell = view.cell(firstOfMonth().addDays(9));
    ASSERT_TRUE(cell);
    // The expected number comes from the cell's real height, because the number of rows differs
    // from month to month. A cell 52 pixels high has (52 − 24) / 13 = 2 lines, so one of three
    // events is hidden; one 30 pixels high has none.
    const int room = std::max((cell->height() - 24) / 13, 0);
    // The list holds the hidden events too; only shownLines() depends on the height.
    EXPECT_EQ(cell->lines().size(), c.events);
    EXPECT_EQ(cell->shownLines(), std::min(room, c.events));
    EXPECT_EQ(cell->hiddenCount(), c.events - std::min(room, c.events));
    if (c.events > 1) {
        EXPECT_EQ(cell->lines()[0].title, "Termin 0");
        EXPECT_EQ(cell->lines()[1].title, "?");
    }
}

// The view's header, weekday row and divider take about 70 pixels; the rest is shared by 4 to 6 rows.
INSTANTIATE_TEST_SUITE_P(Heights, MonthCellLines,
    testing::Values(LinesCase { "Roomy", 800, 3 }, LinesCase { "TwoLinesForThree", 70 + 6 * 52, 3 },
        LinesCase { "NoRoom", 70 + 6 * 30, 3 }, LinesCase { "NoEvents", 800, 0 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MonthView, ADroppedTaskGetsTheDayWithoutATime)
{
    MonthRig rig;
    rig.write("Inbox.md", "# Inbox\n\n- [ ] Steuer !hoch\n");
    rig.start();
    MonthView &view = rig.open();
    const auto task = TaskParser::parse("- [ ] Steuer !hoch", rig.note("Inbox.md"), 2);
    ASSERT_TRUE(task);
    const int loads = view.loadCount();
    EXPECT_TRUE(test::dropText(
        view.cell(firstOfMonth().addDays(14)), TimeBlocking::dragToken(*task), QPointF(10, 10)));
    // The events of a drop are sent, not queued, so the view has already read again when dropText
    // returns.
    EXPECT_GT(view.loadCount(), loads);
    EXPECT_EQ(rig.read("Inbox.md"), "# Inbox\n\n- [ ] Steuer !hoch >" + dayText(14) + "\n");
    // A day without a time only changes the task line; no block is written to the calendar.
    EXPECT_TRUE(QDir(rig.home.root + "/Lokal/mirvo").entryList({ "*.ics" }, QDir::Files).isEmpty());

    // Text that is no task token is refused, and nothing is read again.
    const int before = view.loadCount();
    EXPECT_FALSE(test::dropText(view.cell(firstOfMonth().addDays(15)), "Steuer", QPointF(10, 10)));
    EXPECT_EQ(view.loadCount(), before);
}

TEST(MonthView, ADoubleClickOpensTheDaysDailyNote)
{
    MonthRig rig;
    rig.start();
    MonthView &view = rig.open();
    const QDate day = firstOfMonth().addDays(4);
    QTest::mouseDClick(view.cell(day), Qt::LeftButton);
    const QString daily = rig.state->capture().dailyNoteURL(day);
    EXPECT_EQ(rig.state->note().openedFile().value_or(QString()), daily);
}

} // namespace
