// The board's lanes: their height on boards of several heights, the lane order, collapsing and
// expanding, and the header's buttons.
#include "KanbanRig.h"

#include "core/appstate/LaneStyles.h"
#include "ui/style/GroupTitle.h"
#include "ui/tasks/NewTaskSheetOpener.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::KanbanRig;

// `board` is the height given to the board and `lane` the height expected of its lanes, both in
// pixels.
struct HeightCase
{
    const char *name;
    int board;
    int lane;
};

class LaneHeight : public testing::TestWithParam<HeightCase>
{
};

// Done is collapsed and open is not, so the same board shows a strip and an expanded lane to
// measure.
TEST_P(LaneHeight, IsTheBoardLessItsMarginsButNeverBelowTheMinimum)
{
    KanbanRig rig;
    rig.show({ TaskStatus::done }, QSize(1400, GetParam().board));
    EXPECT_EQ(KanbanBoardView::laneHeight(GetParam().board), GetParam().lane);
    // Expanded lanes and strips alike.
    EXPECT_EQ(rig.board->lane(TaskStatus::open)->height(), GetParam().lane);
    EXPECT_EQ(rig.board->strip(TaskStatus::done)->height(), GetParam().lane);
}

// The margins take 28: 600 gives 572, and 168 gives exactly the minimum of 140. A board of 100
// would leave 72, which is raised to 140.
INSTANTIATE_TEST_SUITE_P(Kanban, LaneHeight,
    testing::Values(HeightCase { "Short", 100, 140 }, HeightCase { "AtTheMinimum", 168, 140 },
        HeightCase { "Tall", 600, 572 }),
    [](const testing::TestParamInfo<HeightCase> &row) { return std::string(row.param.name); });

// A status that the order does not name gets no lane at all, neither expanded nor as a strip, so
// lane() returns null for it.
TEST(KanbanBoard, LanesFollowTheLaneOrderAndItsChanges)
{
    KanbanRig rig;
    rig.order = QStringLiteral("done,open");
    rig.show({});
    EXPECT_EQ(rig.board->columns(), (QList<TaskStatus> { TaskStatus::done, TaskStatus::open }));
    EXPECT_TRUE(rig.board->lane(TaskStatus::done));
    EXPECT_FALSE(rig.board->lane(TaskStatus::inProgress));
    EXPECT_LT(rig.board->lane(TaskStatus::done)->x(), rig.board->lane(TaskStatus::open)->x());
    // Lanes are 250 wide and 12 apart, inside a padding of 16.
    EXPECT_EQ(rig.board->lane(TaskStatus::done)->geometry(), QRect(16, 4, 250, 572));
    // The second lane starts at 278: the padding, one lane's width and one gap.
    EXPECT_EQ(rig.board->lane(TaskStatus::open)->x(), 16 + 250 + 12);

    rig.order = QStringLiteral("open,inProgress");
    // Changing the rig's order does nothing to the board by itself; relayout() makes it take the
    // new order. Done, first until now, loses its lane because the new order leaves it out.
    rig.board->relayout();
    EXPECT_EQ(rig.board->columns(), (QList<TaskStatus> { TaskStatus::open, TaskStatus::inProgress }));
    EXPECT_FALSE(rig.board->lane(TaskStatus::done));
}

// Goes the whole way round, from strip to lane and back, and checks at each end which collapsed
// lanes the board hands out to be stored.
TEST(KanbanBoard, CollapsedDoneLaneIsAStripWithItsCountThatExpandsOnAClick)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), "- [x] One\n- [x] Two\n- [ ] Three\n");
    rig.show();
    KanbanStrip *strip = rig.board->strip(TaskStatus::done);
    ASSERT_TRUE(strip);
    EXPECT_FALSE(rig.board->lane(TaskStatus::done));
    EXPECT_EQ(strip->width(), 42);
    EXPECT_EQ(strip->count(), 2);

    // Halfway across the 42 pixel strip and 20 above its bottom edge, so the strip has to react
    // far below its top too.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(21, strip->height() - 20));
    // The strip gives way to a lane here, so `strip` is not used again and the lane is looked up
    // afresh.
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.board->lane(TaskStatus::done));
    EXPECT_FALSE(rig.board->strip(TaskStatus::done));
    EXPECT_EQ(rig.titles(TaskStatus::done), (QStringList { "One", "Two" }));
    // last() must not be called on an empty list, hence the assertion first.
    ASSERT_FALSE(rig.collapsedWritten.isEmpty());
    EXPECT_EQ(rig.collapsedWritten.last(), QList<TaskStatus> { TaskStatus::cancelled });

    QToolButton *collapse = rig.board->lane(TaskStatus::done)->collapseButton();
    ASSERT_TRUE(collapse);
    EXPECT_EQ(collapse->toolTip(), "Collapse column");
    // Collapsing takes away the lane that holds this button, so `collapse` is not touched after
    // the click.
    collapse->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.board->strip(TaskStatus::done));
    EXPECT_EQ(rig.collapsedWritten.last(), (QList<TaskStatus> { TaskStatus::cancelled, TaskStatus::done }));
}

TEST(KanbanBoard, OnlyDoneAndCancelledLanesOfferToCollapse)
{
    KanbanRig rig;
    rig.show({});
    // Goes through all statuses with every lane expanded. A lane that cannot be collapsed has no
    // such button, so collapseButton() is null there and callers have to check.
    for (TaskStatus status : TaskStatus::allCases()) {
        const bool offers = status == TaskStatus::done || status == TaskStatus::cancelled;
        EXPECT_EQ(rig.board->lane(status)->collapseButton() != nullptr, offers)
            << status.rawValue().toStdString();
    }
}

TEST(KanbanBoard, HeaderButtonsShowOnlyWhileThePointerIsOverTheHeader)
{
    KanbanRig rig;
    rig.show({});
    KanbanLane *lane = rig.board->lane(TaskStatus::done);
    QWidget *header = lane->findChild<QWidget *>(QStringLiteral("kanbanLaneHeader"));
    ASSERT_TRUE(header);
    EXPECT_FALSE(lane->buttonsShown());
    const QPointF inside(5, 5);
    // The events are made by hand and sent to the header itself, so the result does not hang on
    // where the real pointer is.
    QEnterEvent enter(inside, header->mapToGlobal(inside), header->mapToGlobal(inside));
    QCoreApplication::sendEvent(header, &enter);
    EXPECT_TRUE(lane->buttonsShown());
    // Asks for visibility relative to the header, which leaves the state of the window out of the
    // answer.
    EXPECT_TRUE(lane->collapseButton()->isVisibleTo(header));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(header, &leave);
    EXPECT_FALSE(lane->buttonsShown());
}

// Whether a widget draws anything but its ground: the one colour of its top left corner.
bool drawsSomething(QWidget *widget)
{
    // Pixels are compared because visibility would not tell: Tab has to reach a header button that
    // is not drawn yet, so it cannot simply be hidden.
    const QImage image = widget->grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                return true;
    return false;
}

// Tab walks through the header buttons of every lane, which show while the focus is in their lane
// and go when it moves on, as they do for the pointer.
TEST(KanbanBoard, TabReachesTheHeaderButtonsAndShowsThem)
{
    KanbanRig rig;
    rig.show({});
    KanbanLane *open = rig.board->lane(TaskStatus::open);
    KanbanLane *done = rig.board->lane(TaskStatus::done);
    // The pointer is over no header.
    for (KanbanLane *lane : { open, done }) {
        // Sent in case the real pointer happens to lie over a header, which would show its buttons
        // before the focus gets there.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(lane->findChild<QWidget *>(QStringLiteral("kanbanLaneHeader")), &leave);
    }
    EXPECT_FALSE(open->buttonsShown());
    EXPECT_FALSE(drawsSomething(open->addButton()));

    rig.board->activateWindow();
    QApplication::setActiveWindow(rig.board.get());
    // Keyboard focus belongs to the active window; without waiting, focusWidget() could still be
    // null and the walk would start from nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.board.get()));
    QList<QWidget *> reached { QApplication::focusWidget() };
    // Ends at the done lane's collapse button, or after 20 Tabs, so a broken focus chain fails the
    // checks below and does not loop for ever.
    for (int i = 0; i < 20 && !reached.contains(done->collapseButton()); ++i) {
        // Checked in the middle of the walk, since the open lane's buttons show only while the
        // focus is in that lane.
        if (reached.last() == open->addButton()) {
            EXPECT_TRUE(open->buttonsShown());
            EXPECT_FALSE(done->buttonsShown());
            EXPECT_TRUE(drawsSomething(open->addButton()));
        }
        // The key goes to the widget that has the focus, or to the board when none has it.
        QTest::keyClick(reached.last() ? reached.last() : rig.board.get(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.contains(open->addButton()));
    EXPECT_TRUE(reached.contains(done->addButton()));
    // An assertion, as the checks below rely on the focus having stopped in the done lane.
    ASSERT_TRUE(reached.contains(done->collapseButton()));
    EXPECT_TRUE(done->buttonsShown());
    EXPECT_FALSE(open->buttonsShown()) << "the focus moved on from the open lane";
    EXPECT_FALSE(drawsSomething(open->addButton()));

    // Space on the focused button does what a click does.
    QTest::keyClick(done->collapseButton(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.board->strip(TaskStatus::done));
}

TEST(KanbanBoard, AddButtonOpensTheNewTaskSheetWithTheLanesStatus)
{
    KanbanRig rig;
    rig.show({});
    std::optional<TaskStatus> opened;
    NewTaskSheetOpener::setOpener(
        [&opened](const NewTaskPorts &, QWidget *, const NewTaskSheetOpener::Request &request,
            std::function<void()>) { opened = request.status; });
    KanbanLane *lane = rig.board->lane(TaskStatus::done);
    EXPECT_EQ(lane->addButton()->toolTip(), "Create task: Done");
    lane->addButton()->click();
    // The opener is shared beyond this test and holds a reference to the local `opened`, so it has
    // to be cleared before the test returns.
    NewTaskSheetOpener::setOpener({});
    EXPECT_EQ(opened, std::optional<TaskStatus>(TaskStatus::done));
}

TEST(KanbanBoard, LaneHeaderFollowsARenamedLane)
{
    KanbanRig rig;
    rig.show({});
    // Renamed while the board is already showing and without a relayout() from the test, so the
    // board has to follow the change by itself.
    rig.state->laneStyles().renameLane(TaskStatus::onHold, QStringLiteral("Waiting"));
    KanbanLane *lane = rig.board->lane(TaskStatus::onHold);
    EXPECT_EQ(lane->addButton()->toolTip(), "Create task: Waiting");
    ASSERT_TRUE(lane->findChild<GroupTitle *>());
    // The title is in capitals, while the tooltip above keeps the name as it was given.
    EXPECT_EQ(lane->findChild<GroupTitle *>()->text(), "WAITING");
}

} // namespace
} // namespace mirvo
