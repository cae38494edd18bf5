#pragma once

#include "core/graph/GraphNode.h"

#include <QList>
#include <QPointF>

#include <cstddef>
#include <vector>

namespace mirvo {

class RepulsionTree;

// The force-directed layout of the link graph, one iteration at a time and free of any threads,
// so that it can be tested and measured alone. Every pair of nodes pushes apart with a strength
// falling with the square of the distance, every edge pulls like a spring that stiffens with
// length, a weak gravity holds the picture at the origin, and no node moves further than the step
// limit, which cools down from iteration to iteration. From kApproximateFrom nodes on the pushes
// come from a Barnes–Hut quadtree (RepulsionTree): far groups of nodes push as one, so an iteration
// costs O(n log n) instead of O(n²) and a graph of 10,000 notes settles in seconds.
class GraphSimulation
{
public:
    static constexpr double kRepulsion = 4900.0;
    static constexpr double kSpringLength = 70.0;
    static constexpr double kGravity = 0.03;
    static constexpr double kStartStep = 60.0;
    static constexpr double kCooling = 0.96;
    static constexpr int kIterations = 200;
    // Published after iterations 7, 15, …, 199.
    static constexpr int kPublishEvery = 8;

    // From this many nodes on the pushes are shared out among threads by rows of nodes.
    static constexpr int kParallelFrom = 1200;
    // From this many nodes on far groups of nodes push as one.
    static constexpr int kApproximateFrom = 1000;

    enum class Repulsion { bySize, exact, approximate };

    // `threads` 0 picks by size: one below kParallelFrom nodes, else the cores (at most 8).
    // `repulsion` bySize is exact below kApproximateFrom nodes and approximate from there.
    GraphSimulation(const QList<QPointF> &start, const QList<GraphEdge> &edges, int threads = 0,
        Repulsion repulsion = Repulsion::bySize);

    // One iteration: forces, movement, cooling.
    void step();
    QList<QPointF> positions() const;
    double stepLimit() const { return m_stepLimit; }
    int size() const { return int(m_x.size()); }

    static bool publishesAfter(int iteration) { return iteration % kPublishEvery == kPublishEvery - 1; }
    // The start point of a node that has no earlier position: a sunflower spiral.
    static QPointF spiralPoint(int index);

    int threads() const { return m_threads; }
    bool approximates() const { return m_approximate; }
    // The summed pushes on every node at the current positions, as the next step would apply them.
    QList<QPointF> pushes() const;

private:
    // Fills m_fx and m_fy with the pushes alone.
    void repel();
    // Pair by pair, each push added to one node and taken from the other: half the work, one thread.
    void repelPairs();
    // Row by row, every node summing the pushes of all others: twice the work, but rows are
    // independent, so threads share them without locks.
    void repelRows(std::size_t begin, std::size_t end);
    // Rows again, each node walking the quadtree.
    void repelTreeRows(const RepulsionTree &tree, std::size_t begin, std::size_t end);
    // Runs rows(begin, end) on m_threads threads.
    template<typename Rows> void shareRows(Rows rows);

    std::vector<double> m_x, m_y, m_fx, m_fy;
    int m_threads = 1;
    bool m_approximate = false;
    std::vector<GraphEdge> m_edges;
    double m_stepLimit = kStartStep;
};

} // namespace mirvo
