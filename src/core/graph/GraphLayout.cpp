/*
 * Keeps the graph on the object's own thread and lets a pool thread compute on copies of the start
 * positions and edges. Each set() raises the generation and queues a task, whose snapshots return
 * through queued calls to publish(). The atomic generation is the one value both threads read
 * while a task runs, so the lists need no lock.
 */
#include "core/graph/GraphLayout.h"

#include "core/graph/GraphSimulation.h"

#include <QHash>
#include <QMetaObject>

#include <limits>

namespace mirvo {

namespace {
// Set by the destructor: no generation ever equals it.
constexpr quint64 kGone = std::numeric_limits<quint64>::max();
} // namespace

GraphLayout::GraphLayout(QObject *parent)
    : QObject(parent)
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    // The layout's serial queue: one computation after the other.
    m_queue.setMaxThreadCount(1);
    m_queue.setObjectName(QStringLiteral("com.quintrel.mirvo.graph"));
}

// The task holds a raw pointer to this object, so the wait must finish before any member goes
// away; kGone makes the running loop leave early.
GraphLayout::~GraphLayout()
{
    m_generation->store(kGone);
    m_queue.waitForDone();
}

void GraphLayout::set(const QList<GraphNode> &nodes, const QList<GraphEdge> &edges)
{
    // Old positions are saved by id before the lists are replaced, because a node's index may
    // differ in the new graph.
    QHash<QString, QPointF> kept;
    for (int i = 0; i < m_nodes.size() && i < m_positions.size(); ++i)
        kept.insert(m_nodes.at(i).id, m_positions.at(i));

    m_nodes = nodes;
    m_edges = edges;
    m_neighbours = QList<QSet<int>>(nodes.size());
    for (const GraphEdge &e : edges) {
        m_neighbours[e.a].insert(e.b);
        m_neighbours[e.b].insert(e.a);
    }
    QList<QPointF> start;
    start.reserve(nodes.size());
    for (int j = 0; j < nodes.size(); ++j)
        start.append(kept.value(nodes.at(j).id, GraphSimulation::spiralPoint(j)));
    m_positions = start;
    emit positionsChanged();

    const quint64 generation = m_generation->load() + 1;
    m_generation->store(generation);
    // With fewer than two nodes no task starts and settled() is not emitted, but the raised
    // generation has already retired the previous computation.
    m_settling = nodes.size() >= 2;
    if (!m_settling)
        return;
    auto current = m_generation;
    m_queue.start([this, current, generation, start, edges] {
        GraphSimulation sim(start, edges);
        for (int iteration = 0; iteration < GraphSimulation::kIterations; ++iteration) {
            if (current->load() != generation)
                return;
            sim.step();
            if (GraphSimulation::publishesAfter(iteration)) {
                const bool last = iteration == GraphSimulation::kIterations - 1;
                // The layout outlives this task (its destructor waits), and a posted call dies with it.
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, iteration, positions = sim.positions(), last] {
                        publish(generation, iteration, positions, last);
                    },
                    Qt::QueuedConnection);
            }
        }
    });
}

void GraphLayout::publish(quint64 generation, int iteration, const QList<QPointF> &positions, bool last)
{
    // A snapshot may have been waiting in the event queue when set() ran again; its indices would
    // then belong to another graph.
    if (generation != m_generation->load() || positions.size() != m_nodes.size())
        return;
    m_positions = positions;
    emit positionsChanged();
    emit snapshotPublished(iteration);
    if (last) {
        m_settling = false;
        emit settled();
    }
}

} // namespace mirvo
