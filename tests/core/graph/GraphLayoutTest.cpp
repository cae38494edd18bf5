#include "core/graph/GraphLayout.h"
#include "core/graph/GraphSimulation.h"

#include <QSignalSpy>
#include <QThread>
#include <QtMath>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

QList<GraphNode> nodes(int n, const QString &prefix = QStringLiteral("n"))
{
    QList<GraphNode> out;
    for (int i = 0; i < n; ++i)
        out.append({ prefix + QString::number(i), QString::number(i), GraphNode::Kind::note, {} });
    return out;
}

TEST(GraphSimulation, OneStepByHand)
{
    // Two nodes 10 apart on the x axis joined by an edge:
    // repulsion 10 × 4900 / 100 = 490 outwards, spring 10 × 10 / 70 = 1.43 inwards, gravity 0.03 × 5.
    GraphSimulation sim({ QPointF(5, 0), QPointF(-5, 0) }, { { 0, 1 } });
    sim.step();
    const auto p = sim.positions();
    // Each force is far above the step limit of 60: both move by exactly 60, outwards.
    EXPECT_NEAR(p.at(0).x(), 65.0, 1e-9);
    EXPECT_NEAR(p.at(1).x(), -65.0, 1e-9);
    EXPECT_NEAR(p.at(0).y(), 0.0, 1e-9);
    EXPECT_NEAR(sim.stepLimit(), 60 * 0.96, 1e-12);
}

TEST(GraphSimulation, SmallForcesMoveByTheirLength)
{
    // Far apart the force is below the step limit, so a node moves by the whole force.
    GraphSimulation sim({ QPointF(500, 0), QPointF(-500, 0) }, {});
    sim.step();
    const double push = 1000.0 * 4900.0 / (1000.0 * 1000.0);
    const double expected = 500 + push - 500 * 0.03;
    EXPECT_NEAR(sim.positions().at(0).x(), expected, 1e-9);
}

TEST(GraphSimulation, CoincidingNodesUseTheFixedDirection)
{
    // i = 0, j = 1: direction (0 - 3, 1 - 2) = (-3, -1), q = 10.01.
    GraphSimulation sim({ QPointF(0, 0), QPointF(0, 0) }, {});
    sim.step();
    const auto p = sim.positions();
    EXPECT_LT(p.at(0).x(), 0);
    EXPECT_LT(p.at(0).y(), 0);
    EXPECT_NEAR(p.at(0).x(), -p.at(1).x(), 1e-9);
    EXPECT_NEAR(p.at(0).y() / p.at(0).x(), 1.0 / 3.0, 1e-9);
}

TEST(GraphSimulation, RowsOnThreadsMatchPairs)
{
    // Large graphs share the pushes out by rows; the sums only change order, also for nodes that
    // sit on one spot.
    QList<QPointF> start;
    for (int i = 0; i < 300; ++i)
        start << (i % 50 == 0 ? QPointF(5, 5) : GraphSimulation::spiralPoint(i));
    const QList<GraphEdge> edges { { 0, 1 }, { 1, 2 }, { 50, 250 } };
    GraphSimulation pairs(start, edges, 1);
    GraphSimulation rows(start, edges, 4);
    EXPECT_EQ(rows.threads(), 4);
    for (int step = 0; step < 10; ++step) {
        pairs.step();
        rows.step();
    }
    const auto a = pairs.positions();
    const auto b = rows.positions();
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a.at(i).x(), b.at(i).x(), 1e-6) << i;
        EXPECT_NEAR(a.at(i).y(), b.at(i).y(), 1e-6) << i;
    }
    EXPECT_EQ(GraphSimulation(start, edges).threads(), 1) << "small graphs stay on one thread";
}

TEST(GraphSimulation, CoolingStopsAtOne)
{
    GraphSimulation sim({ QPointF(1, 0), QPointF(0, 1) }, {});
    for (int i = 0; i < 200; ++i)
        sim.step();
    EXPECT_DOUBLE_EQ(sim.stepLimit(), 1.0);
    EXPECT_TRUE(GraphSimulation::publishesAfter(7));
    EXPECT_TRUE(GraphSimulation::publishesAfter(199));
    EXPECT_FALSE(GraphSimulation::publishesAfter(8));
}

TEST(GraphLayout, StartPositionsSpiralAndStayForKnownNodes)
{
    GraphLayout layout;
    layout.set(nodes(1), {});
    ASSERT_EQ(layout.positions().size(), 1);
    EXPECT_EQ(layout.positions().first(), QPointF(20, 0)) << "one node: no computation";
    EXPECT_FALSE(layout.isSettling());
    EXPECT_EQ(layout.generation(), 1u);

    const QPointF p2 = GraphSimulation::spiralPoint(2);
    EXPECT_NEAR(p2.x(), std::cos(2 * 2.399963) * (18 * std::sqrt(2.0) + 20), 1e-9);

    // A rebuild keeps the place of a node with the same id and puts new ones on the spiral.
    QList<GraphNode> two { { "x", "x", GraphNode::Kind::note, {} }, nodes(1).first() };
    layout.set(two, {});
    EXPECT_EQ(layout.positions().at(1), QPointF(20, 0));
    EXPECT_EQ(layout.positions().at(0), GraphSimulation::spiralPoint(0));
    EXPECT_EQ(layout.neighbours().size(), 2);
}

TEST(GraphLayout, PublishesTwentyFiveSnapshotsAndSettles)
{
    GraphLayout layout;
    QSignalSpy snapshots(&layout, &GraphLayout::snapshotPublished);
    QSignalSpy settled(&layout, &GraphLayout::settled);
    layout.set(nodes(30), { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    ASSERT_TRUE(settled.wait(20000));
    ASSERT_EQ(snapshots.size(), 25);
    EXPECT_EQ(snapshots.first().first().toInt(), 7);
    EXPECT_EQ(snapshots.last().first().toInt(), 199);
    EXPECT_FALSE(layout.isSettling());
    // The worker's result equals the pure steps on the same start.
    QList<QPointF> start;
    for (int i = 0; i < 30; ++i)
        start << GraphSimulation::spiralPoint(i);
    GraphSimulation sim(start, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    for (int i = 0; i < 200; ++i)
        sim.step();
    EXPECT_EQ(layout.positions(), sim.positions());
}

TEST(GraphLayout, AStaleComputationPublishesNothing)
{
    GraphLayout layout;
    // Big enough that the first computation is still running when the second graph is set.
    layout.set(nodes(1500, "old"), {});
    QList<int> sizes;
    QObject::connect(
        &layout, &GraphLayout::positionsChanged, &layout, [&] { sizes << int(layout.positions().size()); });
    QSignalSpy settled(&layout, &GraphLayout::settled);
    layout.set(nodes(40, "new"), {});
    const quint64 second = layout.generation();
    ASSERT_TRUE(settled.wait(60000));
    EXPECT_EQ(layout.generation(), second);
    EXPECT_EQ(settled.size(), 1);
    for (int s : sizes)
        EXPECT_EQ(s, 40) << "a snapshot of the first graph reached the screen";
    EXPECT_EQ(sizes.size(), 1 + 25);
}

TEST(GraphLayout, TenThousandNodesSettleWhileTheMainThreadRuns)
{
    // A ring of 10,000 nodes with a chord from every tenth: the pushes come from the quadtree.
    QList<GraphEdge> edges;
    for (int i = 0; i < 10000; ++i)
        edges << GraphEdge::between(i, (i + 1) % 10000);
    for (int i = 0; i < 10000; i += 10)
        edges << GraphEdge::between(i, (i * 7 + 3) % 10000);
    GraphLayout layout;
    QSignalSpy snapshots(&layout, &GraphLayout::snapshotPublished);
    QSignalSpy settled(&layout, &GraphLayout::settled);
    QList<bool> onMainThread;
    QObject::connect(&layout, &GraphLayout::positionsChanged, &layout,
        [&] { onMainThread << (QThread::currentThread() == layout.thread()); });
    layout.set(nodes(10000), edges);
    // set() hands the start positions over at once and leaves the work to the worker: the main
    // thread's next event runs before any result.
    EXPECT_EQ(onMainThread.size(), 1);
    int snapshotsSeenByTheNextEvent = -1;
    QMetaObject::invokeMethod(
        &layout, [&] { snapshotsSeenByTheNextEvent = int(snapshots.size()); }, Qt::QueuedConnection);
    // A bound on liveness only, not on speed: under the sanitizers the layout takes about 30 s of
    // CPU time, and a machine of two cores running eight tests at once gives it a quarter of one.
    ASSERT_TRUE(settled.wait(600000));
    EXPECT_EQ(snapshotsSeenByTheNextEvent, 0);
    EXPECT_EQ(snapshots.size(), 25);
    EXPECT_EQ(onMainThread, QList<bool>(26, true));
}

TEST(GraphLayout, GoingAwayStopsTheWorker)
{
    auto layout = std::make_unique<GraphLayout>();
    layout->set(nodes(3000), {});
    layout.reset(); // returns within an iteration instead of running 200 of them
    SUCCEED();
}

} // namespace
} // namespace mirvo
