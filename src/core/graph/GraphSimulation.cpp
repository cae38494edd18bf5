/*
 * Moves the nodes one iteration at a time: step() has repel() fill the force arrays, adds the
 * spring pulls, then applies gravity and moves each node by a capped distance. The constructor
 * fixes the thread count and the kind of repulsion, and repel() picks one of three routines from
 * them. Positions stay unchanged until all forces are summed, which lets threads read them freely
 * while each writes only its own rows.
 */
#include "core/graph/GraphSimulation.h"

#include "core/graph/RepulsionTree.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace mirvo {

GraphSimulation::GraphSimulation(
    const QList<QPointF> &start, const QList<GraphEdge> &edges, int threads, Repulsion repulsion)
    : m_approximate(repulsion == Repulsion::approximate
        || (repulsion == Repulsion::bySize && start.size() >= kApproximateFrom))
    , m_edges(edges.begin(), edges.end())
{
    // An explicit count wins over the size rule. hardware_concurrency() may return 0 when the
    // number is unknown, and the clamp turns that into 1.
    if (threads > 0)
        m_threads = threads;
    else if (start.size() >= kParallelFrom)
        m_threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    m_x.reserve(start.size());
    m_y.reserve(start.size());
    for (const QPointF &p : start) {
        m_x.push_back(p.x());
        m_y.push_back(p.y());
    }
    m_fx.assign(m_x.size(), 0.0);
    m_fy.assign(m_x.size(), 0.0);
}

// The radius grows with the square root of the index, which keeps the density of points roughly
// even: index 0 lies at (20, 0), index 4 at radius 56. No two neighbours in the list start on one
// spot.
QPointF GraphSimulation::spiralPoint(int index)
{
    const double angle = index * 2.399963;
    const double radius = 18.0 * std::sqrt(double(index)) + 20.0;
    return { std::cos(angle) * radius, std::sin(angle) * radius };
}

namespace {
constexpr auto fixedX = RepulsionTree::fixedX;
constexpr auto fixedY = RepulsionTree::fixedY;
} // namespace

void GraphSimulation::repelPairs()
{
    const std::size_t n = m_x.size();
    const double *const x = m_x.data();
    const double *const y = m_y.data();
    double *const fx = m_fx.data();
    double *const fy = m_fy.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        double sumX = 0.0;
        double sumY = 0.0;
        for (std::size_t j = i + 1; j < n; ++j) {
            double dx = xi - x[j];
            double dy = yi - y[j];
            double q = dx * dx + dy * dy;
            // Nearly coincident nodes would give a huge or undefined push, so they take the fixed
            // direction instead. As i < j here, it needs no sign, and the result matches
            // addPairPush. The added 0.01 keeps the divisor above zero even if both components are
            // 0.
            if (q < 0.01) {
                dx = fixedX(i);
                dy = fixedY(j);
                q = dx * dx + dy * dy + 0.01;
            }
            const double s = kRepulsion / q;
            sumX += dx * s;
            sumY += dy * s;
            fx[j] -= dx * s;
            fy[j] -= dy * s;
        }
        // Added rather than assigned, since earlier rows have already left their counter-pushes in
        // fx[i] and fy[i].
        fx[i] += sumX;
        fy[i] += sumY;
    }
}

void GraphSimulation::repelRows(std::size_t begin, std::size_t end)
{
    const std::size_t n = m_x.size();
    const double *const x = m_x.data();
    const double *const y = m_y.data();
    for (std::size_t i = begin; i < end; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        double sumX = 0.0;
        double sumY = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            RepulsionTree::addPairPush(i, j, xi - x[j], yi - y[j], kRepulsion, sumX, sumY);
        }
        m_fx[i] = sumX;
        m_fy[i] = sumY;
    }
}

void GraphSimulation::repelTreeRows(const RepulsionTree &tree, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i) {
        m_fx[i] = 0.0;
        m_fy[i] = 0.0;
        tree.push(i, kRepulsion, m_fx[i], m_fy[i]);
    }
}

// The rows callable is copied into each worker and must write only to the rows it is given. The
// calling thread takes the first share itself, and all workers are joined before returning, so
// references captured by the callable stay valid.
template<typename Rows> void GraphSimulation::shareRows(Rows rows)
{
    const std::size_t n = m_x.size();
    if (m_threads <= 1)
        return rows(0, n);
    std::vector<std::thread> workers;
    // Rounded up so that no row is left over: 10 nodes on 4 threads give shares of 3, 3, 3 and 1.
    // Few nodes may need fewer workers than m_threads.
    const std::size_t share = (n + std::size_t(m_threads) - 1) / std::size_t(m_threads);
    for (std::size_t begin = share; begin < n; begin += share)
        workers.emplace_back([rows, begin, share, n] { rows(begin, std::min(begin + share, n)); });
    rows(0, std::min(share, n));
    for (std::thread &w : workers)
        w.join();
}

void GraphSimulation::repel()
{
    std::fill(m_fx.begin(), m_fx.end(), 0.0);
    std::fill(m_fy.begin(), m_fy.end(), 0.0);
    if (m_approximate) {
        // The tree points into m_x and m_y, so it is built anew for every call, after the last
        // movement, and only read while the rows run.
        const RepulsionTree tree(m_x.data(), m_y.data(), m_x.size());
        shareRows([this, &tree](std::size_t begin, std::size_t end) { repelTreeRows(tree, begin, end); });
    } else if (m_threads <= 1) {
        repelPairs();
    } else {
        shareRows([this](std::size_t begin, std::size_t end) { repelRows(begin, end); });
    }
}

// Works on a copy because repel() overwrites the force arrays; the simulation itself stays as it
// was.
QList<QPointF> GraphSimulation::pushes() const
{
    GraphSimulation copy = *this;
    copy.repel();
    QList<QPointF> out;
    out.reserve(qsizetype(m_x.size()));
    for (std::size_t i = 0; i < m_x.size(); ++i)
        out.append(QPointF(copy.m_fx[i], copy.m_fy[i]));
    return out;
}

void GraphSimulation::step()
{
    const std::size_t n = m_x.size();
    repel();

    double *const x = m_x.data();
    double *const y = m_y.data();
    double *const fx = m_fx.data();
    double *const fy = m_fy.data();
    for (const GraphEdge &e : m_edges) {
        const double dx = x[e.a] - x[e.b];
        const double dy = y[e.a] - y[e.b];
        // Multiplied by the distance vector, this gives a pull of d² / 70. Against a push of 4900
        // / d, two linked nodes balance at d = 70 when gravity is left aside.
        const double pull = std::sqrt(dx * dx + dy * dy) / kSpringLength;
        fx[e.a] -= dx * pull;
        fy[e.a] -= dy * pull;
        fx[e.b] += dx * pull;
        fy[e.b] += dy * pull;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double vx = fx[i] - x[i] * kGravity;
        const double vy = fy[i] - y[i] * kGravity;
        // The floor avoids dividing by zero for a node without any net force.
        const double length = std::max(std::sqrt(vx * vx + vy * vy), 0.001);
        // Shortens the movement but keeps its direction: with a limit of 60, a force of length 120
        // is halved, while one of length 30 is applied in full.
        const double move = std::min(m_stepLimit, length) / length;
        x[i] += vx * move;
        y[i] += vy * move;
    }
    // The limit goes from 60 to 57.6 after the first step and reaches its floor of 1 after about
    // 100, so later iterations still make small corrections.
    m_stepLimit = std::max(m_stepLimit * kCooling, 1.0);
}

QList<QPointF> GraphSimulation::positions() const
{
    QList<QPointF> out;
    out.reserve(qsizetype(m_x.size()));
    for (std::size_t i = 0; i < m_x.size(); ++i)
        out.append(QPointF(m_x[i], m_y[i]));
    return out;
}

} // namespace mirvo
