/*
 * Measures how far the quadtree's pushes are from the sums over all pairs, on position sets of
 * different shapes. Both simulations get the same start, the same edges and one thread, so they
 * differ only in how repulsion is computed. Further tests call the tree directly for one and two
 * nodes, where no approximation is allowed, and check the node count from which a simulation
 * switches to it.
 */
#include "core/graph/RepulsionTree.h"
#include "core/graph/GraphSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace mirvo {
namespace {

// Holds a function instead of a list, so the positions are computed when a test runs and not while
// static objects are set up.
struct Graph
{
    const char *name;
    std::function<QList<QPointF>()> positions;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Graph &graph, std::ostream *out)
{
    *out << graph.name;
}

// A small fixed scatter, the same on every run.
double scatter(int i, int salt)
{
    // fmod keeps the sign of the sine, so values lie between -1 and 1 and spread to both sides of
    // a centre. Different salts keep x and y from following each other.
    return std::fmod(std::sin(i * 12.9898 + salt * 78.233) * 43758.5453, 1.0);
}

const Graph kGraphs[] = {
    { "Spiral",
        [] {
            QList<QPointF> out;
            for (int i = 0; i < 400; ++i)
                out << GraphSimulation::spiralPoint(i);
            return out;
        } },
    { "TwoFarClusters",
        [] {
            QList<QPointF> out;
            // Odd nodes go to the right cluster and even ones to the left.
            for (int i = 0; i < 300; ++i)
                out << QPointF((i % 2 ? 3000 : -3000) + 200 * scatter(i, 1), 200 * scatter(i, 2));
            return out;
        } },
    { "OneDenseClusterAndStragglers",
        [] {
            QList<QPointF> out;
            // Every 35th node is a straggler, which makes 10 of the 350.
            for (int i = 0; i < 350; ++i)
                out << (i % 35 == 0 ? QPointF(4000 * scatter(i, 3), 4000 * scatter(i, 4))
                                    : QPointF(30 * scatter(i, 5), 30 * scatter(i, 6)));
            return out;
        } },
    { "Line",
        [] {
            QList<QPointF> out;
            for (int i = 0; i < 250; ++i)
                out << QPointF(i * 13.0, 0);
            return out;
        } },
    { "NodesSharingSpots",
        [] {
            // Unlinked notes that start on one point must still be pushed apart as the pairs would.
            QList<QPointF> out;
            // A third of the nodes share one point, which no splitting of the area can separate.
            for (int i = 0; i < 300; ++i)
                out << (i % 3 == 0 ? QPointF(5, 5) : QPointF(500 * scatter(i, 7), 500 * scatter(i, 8)));
            return out;
        } },
};

class RepulsionTreeForces : public testing::TestWithParam<Graph>
{
};

// The pushes of the quadtree differ from those of every pair by a small share of the typical push.
TEST_P(RepulsionTreeForces, CloseToTheExactPushes)
{
    const QList<QPointF> start = GetParam().positions();
    const QList<GraphEdge> edges { { 0, 1 }, { 1, 2 } };
    // The method is named explicitly, so the number of nodes does not choose it.
    const GraphSimulation exact(start, edges, 1, GraphSimulation::Repulsion::exact);
    const GraphSimulation tree(start, edges, 1, GraphSimulation::Repulsion::approximate);
    ASSERT_FALSE(exact.approximates());
    ASSERT_TRUE(tree.approximates());
    const QList<QPointF> want = exact.pushes();
    const QList<QPointF> got = tree.pushes();
    ASSERT_EQ(got.size(), want.size());

    double sumSquares = 0;
    for (const QPointF &f : want)
        sumSquares += QPointF::dotProduct(f, f);
    // The root mean square of the exact pushes is the yardstick for all nodes. A node whose pushes
    // nearly cancel has a tiny exact value, and an error relative to that alone would look huge.
    // With a typical push of 10, the error may be 0.2 in the mean square and 0.5 at the worst
    // node.
    const double typical = std::sqrt(sumSquares / want.size());
    double worst = 0;
    double errorSquares = 0;
    for (int i = 0; i < want.size(); ++i) {
        const QPointF d = got.at(i) - want.at(i);
        worst = std::max(worst, std::hypot(d.x(), d.y()));
        errorSquares += QPointF::dotProduct(d, d);
    }
    EXPECT_LT(std::sqrt(errorSquares / want.size()), 0.02 * typical);
    EXPECT_LT(worst, 0.05 * typical);
}

INSTANTIATE_TEST_SUITE_P(Graphs, RepulsionTreeForces, testing::ValuesIn(kGraphs),
    [](const testing::TestParamInfo<Graph> &row) { return std::string(row.param.name); });

TEST(RepulsionTree, ANodeAloneOrAPairIsExact)
{
    const double x[] = { 3, -7 };
    const double y[] = { 4, 1 };
    double fx = 0;
    double fy = 0;
    RepulsionTree(x, y, 1).push(0, 4900, fx, fy);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 0);
    RepulsionTree(x, y, 2).push(0, 4900, fx, fy);
    // d = (10, 3), q = 109.
    EXPECT_NEAR(fx, 10 * 4900 / 109.0, 1e-9);
    // About 449.5 in x and 134.9 in y, pointing from the second node towards the first.
    EXPECT_NEAR(fy, 3 * 4900 / 109.0, 1e-9);
}

TEST(GraphSimulation, LargeGraphsApproximateSmallOnesStayExact)
{
    QList<QPointF> start;
    for (int i = 0; i < GraphSimulation::kApproximateFrom; ++i)
        start << GraphSimulation::spiralPoint(i);
    // Exactly the threshold already approximates; one node fewer does not.
    EXPECT_TRUE(GraphSimulation(start, {}).approximates());
    start.removeLast();
    EXPECT_FALSE(GraphSimulation(start, {}).approximates());
}

} // namespace
} // namespace mirvo
