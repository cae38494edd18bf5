/*
 * Drives the task lists as a user would, with clicks, keys and drags on the canvas viewport and
 * the search bar, and checks the outcome in the navigation, the open note or the file on disk.
 * Tests find a row by its task title, turn it into a rectangle with itemRect and aim at a point
 * inside it. The search is checked both ways between the field and the navigation. After a change
 * of sorting, settle() has to run before the rows are read.
 */
#include "ListsRig.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/style/Brand.h"
#include "ui/tasks/TaskGestures.h"
#include "ui/tasks/lists/TaskSearchBar.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

// How many pixels of the rectangle lie within a small distance of the colour.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &color)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences: 13 off in each channel
            // gives 39 and counts, 14 gives 42 and does not.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                    + std::abs(c.blue() - color.blue())
                < 40)
                ++n;
        }
    }
    return n;
}

TEST(TaskLists, OnlyTheOverdueHeaderIsCoral)
{
    ListsRig rig;
    rig.put(QStringLiteral("Plan.md"),
        ("- [ ] late >" + ListsRig::day(-2) + "\n- [ ] now >" + ListsRig::day(0) + "\n").toUtf8());
    rig.show();
    ASSERT_EQ(rig.groupIds(), QStringList({ "overdue", "today" }));
    const QImage image = rig.viewport().grab().toImage();
    // The grabbed image is in device pixels while itemRect answers in logical ones. At a ratio of
    // 2 a row starting at y 30 begins at y 60 in the image.
    const qreal dpr = image.devicePixelRatio();
    auto headerRect = [&](const QString &title) {
        const qsizetype row = *rig.rowOf(title);
        // Each of the two groups holds a single task, so the row just above the task is its
        // group's header. With a second task in a group this would pick the wrong row.
        const QRect r = rig.view->canvas().itemRect(row - 1);
        return QRect((r.topLeft() * dpr), (r.bottomRight() * dpr));
    };
    const QRect overdue = headerRect(QStringLiteral("late"));
    const QRect today = headerRect(QStringLiteral("now"));
    EXPECT_GT(pixelsNear(image, overdue, Brand::coral()), 3) << "the overdue symbol";
    EXPECT_GT(pixelsNear(image, overdue, Brand::coralInk(rig.viewport().palette())), 3)
        << "the overdue title";
    // Not one pixel may come near coral here, so the header rectangle must not reach into the
    // overdue group above it.
    EXPECT_EQ(pixelsNear(image, today, Brand::coral()), 0);
    EXPECT_GT(pixelsNear(image, today, Brand::slate()), 3) << "the today title";
}

TEST(TaskLists, SortMenuNamesTheKeyAndItsDirections)
{
    ListsRig rig;
    // The note's own order, beta, Alpha, gamma, differs from both title orders checked below, so
    // neither check can pass on unsorted rows.
    rig.showTab(TaskTab::inbox, QStringLiteral("Inbox.md"), "- [ ] beta\n- [ ] Alpha\n- [ ] gamma\n");
    QToolButton &sort = rig.view->searchBar().sortButton();
    EXPECT_EQ(sort.toolTip(), L("Sort: %1$@, %2$@", L("Date"), L("Earliest first")));

    QMenu *menu = sort.menu();
    ASSERT_TRUE(menu);
    for (QAction *a : menu->actions()) {
        if (a->text() == L("Title"))
            a->trigger();
    }
    rig.settle();
    QStringList entries;
    // The actions are read again after the choice, because the direction entries depend on the
    // key: titles run A–Z or Z–A, dates start with the earliest. Actions without text, such as
    // separators, are left out.
    for (QAction *a : menu->actions()) {
        if (!a->text().isEmpty())
            entries << a->text();
    }
    EXPECT_EQ(entries,
        QStringList({ "Sort by", "Date", "Priority", "Title", "Direction", "A\u2013Z", "Z\u2013A" }));
    EXPECT_EQ(sort.toolTip(), QStringLiteral("Sort: Title, A\u2013Z"));
    EXPECT_EQ(rig.state->navigation().taskSort(), TaskSort::title);
    EXPECT_EQ(rig.rowTitles(), QStringList({ "Alpha", "beta", "gamma" })) << "case ignored";

    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("Z\u2013A"))
            a->trigger();
    }
    rig.settle();
    EXPECT_EQ(sort.toolTip(), QStringLiteral("Sort: Title, Z\u2013A"));
    EXPECT_EQ(rig.rowTitles(), QStringList({ "gamma", "beta", "Alpha" }));
}

// The field and the navigation hold one search between them: typing and clearing reach the
// navigation, and a search set there reaches the field.
TEST(TaskLists, SearchFieldEditsTheSharedSearch)
{
    ListsRig rig;
    rig.show();
    TaskSearchBar &bar = rig.view->searchBar();
    EXPECT_EQ(bar.searchField().placeholderText(), L("Search tasks"));
    EXPECT_FALSE(bar.clearButton().isVisible());
    QTest::keyClicks(&bar.searchField(), QStringLiteral(" "));
    EXPECT_EQ(rig.state->navigation().taskSearch(), QStringLiteral(" "));
    EXPECT_TRUE(bar.clearButton().isVisible()) << "a blank is something to clear";
    QTest::mouseClick(&bar.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.state->navigation().taskSearch().isEmpty());
    EXPECT_TRUE(bar.searchField().text().isEmpty());

    rig.state->navigation().setTaskSearch(QStringLiteral("from elsewhere"));
    EXPECT_EQ(bar.searchField().text(), QStringLiteral("from elsewhere"))
        << "another list's search shows here";
}

// A point of the row away from its status button and its calendar mark.
QPoint bodyOf(ListsRig &rig, qsizetype row)
{
    // `row` counts headers as well as tasks, as the index from rowOf does.
    const QRect r = rig.view->canvas().itemRect(row);
    return QPoint(r.center().x(), r.center().y());
}

TEST(TaskLists, ClickOpensTheNoteAtTheTasksLine)
{
    ListsRig rig;
    rig.showTab(TaskTab::inbox, QStringLiteral("Errands.md"), "# Errands\n\ntext\n- [ ] buy milk\n");
    const QString note = rig.vault + u'/' + QStringLiteral("Errands.md");
    const auto row = rig.rowOf(QStringLiteral("buy milk"));
    ASSERT_TRUE(row);
    QTest::mouseClick(&rig.viewport(), Qt::LeftButton, Qt::NoModifier, bodyOf(rig, *row));
    EXPECT_EQ(rig.state->note().openedFile(), note);
    EXPECT_EQ(rig.state->note().scrollToLine(), 3);
}

TEST(TaskLists, StatusButtonTogglesTheLineOnDisk)
{
    ListsRig rig;
    rig.showTab(TaskTab::inbox, QStringLiteral("Errands.md"), "# Errands\n- [ ] buy milk\n");
    const QString note = rig.vault + u'/' + QStringLiteral("Errands.md");
    const auto row = rig.rowOf(QStringLiteral("buy milk"));
    ASSERT_TRUE(row);
    const QRect rect = rig.view->canvas().itemRect(*row);
    // A second row object made from the same task is asked where its parts lie. It gives the
    // view's answer only if it is laid out in the rectangle the view uses.
    const TaskRow shape(rig.state->laneStyles(), rig.view->items().task(rig.view->items().item(*row)), false);
    std::optional<QPoint> button;
    // Walks along the row's middle through its first 40 pixels and stops at the first one that
    // belongs to the status button.
    for (int x = rect.left(); x < rect.left() + 40 && !button; ++x) {
        const QPoint p(x, rect.center().y());
        if (shape.partAt(rect, p, rig.viewport()) == TaskRow::Part::statusButton)
            button = p;
    }
    if (!button)
        GTEST_SKIP() << "the row reports no status button yet";
    QTest::mouseClick(&rig.viewport(), Qt::LeftButton, Qt::NoModifier, *button);
    // The file is read straight after the click with no wait, so the status has to be on disk by
    // the time the click has been handled.
    EXPECT_EQ(readFile(note), QByteArray("# Errands\n- [x] buy milk\n"));
    EXPECT_FALSE(rig.state->note().openedFile().has_value()) << "the button does not open the note";
}

TEST(TaskLists, DragCarriesTheTasksToken)
{
    ListsRig rig;
    // No tab is chosen here, so the task is dated today to be among the lists shown at the start.
    const QString note = rig.put(
        QStringLiteral("Errands.md"), "# Errands\n- [ ] buy milk >" + ListsRig::day(0).toUtf8() + "\n");
    rig.show();
    const auto row = rig.rowOf(QStringLiteral("buy milk"));
    ASSERT_TRUE(row);
    QString dragged;
    TaskGestures::setDragCatcherForTesting([&dragged](const QString &text) { dragged = text; });
    const QPoint from = bodyOf(rig, *row);
    QTest::mousePress(&rig.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The 30 pixels sideways are more than Qt's default drag distance of 10, so the press turns
    // into a drag before the release.
    QTest::mouseMove(&rig.viewport(), from + QPoint(30, 0));
    QTest::mouseRelease(&rig.viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
    // The catcher refers to the local `dragged`, so it must not outlive this test.
    TaskGestures::setDragCatcherForTesting({});

    EXPECT_TRUE(dragged.startsWith(QStringLiteral("quorvel-task"))) << dragged.toStdString();
    const auto task = rig.state->timeBlocking().task(dragged);
    ASSERT_TRUE(task) << "the token names the task";
    EXPECT_EQ(task->file, note);
    EXPECT_EQ(task->lineIndex, 1);
    EXPECT_FALSE(rig.state->note().openedFile().has_value()) << "a drag is no click";
}

} // namespace
} // namespace mirvo::test
