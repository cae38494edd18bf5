#pragma once

#include "core/graph/GraphNode.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace mirvo {

// The nodes, edges and positions of the link graph. Setting a graph publishes start positions at
// once (nodes that stay keep their place, new ones start on a spiral) and computes the layout on
// one serial worker, publishing a snapshot after every eighth iteration so the picture settles on
// screen. Every set raises the generation: an older computation stops at its next iteration and
// whatever it posted before is dropped on arrival, so a stale picture is never shown.
class GraphLayout : public QObject
{
    Q_OBJECT
public:
    explicit GraphLayout(QObject *parent = nullptr);
    // Stops a running computation at its next iteration and waits for it.
    ~GraphLayout() override;

    const QList<QPointF> &positions() const { return m_positions; }
    const QList<GraphNode> &nodes() const { return m_nodes; }
    const QList<GraphEdge> &edges() const { return m_edges; }
    const QList<QSet<int>> &neighbours() const { return m_neighbours; }
    quint64 generation() const { return m_generation->load(); }
    // True while a computation of the current generation has not published its last snapshot.
    bool isSettling() const { return m_settling; }

    void set(const QList<GraphNode> &nodes, const QList<GraphEdge> &edges);

signals:
    void positionsChanged();
    // A snapshot of the current generation was published after the iteration (0-based).
    void snapshotPublished(int iteration);
    // The computation of the current generation has run all its iterations.
    void settled();

private:
    void publish(quint64 generation, int iteration, const QList<QPointF> &positions, bool last);

    QList<QPointF> m_positions;
    QList<GraphNode> m_nodes;
    QList<GraphEdge> m_edges;
    QList<QSet<int>> m_neighbours;
    bool m_settling = false;
    // Shared with the worker, which reads it at the start of every iteration.
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThreadPool m_queue;
};

} // namespace mirvo
