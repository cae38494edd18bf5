#include "core/graph/GraphSimulation.h"

#include <algorithm>
#include <cmath>

namespace mirvo {

GraphSimulation::GraphSimulation(const QList<QPointF> &start, const QList<GraphEdge> &edges)
    : m_edges(edges.begin(), edges.end())
{
    m_x.reserve(start.size());
    m_y.reserve(start.size());
    for (const QPointF &p : start) {
        m_x.push_back(p.x());
        m_y.push_back(p.y());
    }
    m_fx.assign(m_x.size(), 0.0);
    m_fy.assign(m_x.size(), 0.0);
}

QPointF GraphSimulation::spiralPoint(int index)
{
    const double angle = index * 2.399963;
    const double radius = 18.0 * std::sqrt(double(index)) + 20.0;
    return { std::cos(angle) * radius, std::sin(angle) * radius };
}

void GraphSimulation::step()
{
    const std::size_t n = m_x.size();
    std::fill(m_fx.begin(), m_fx.end(), 0.0);
    std::fill(m_fy.begin(), m_fy.end(), 0.0);

    double *const x = m_x.data();
    double *const y = m_y.data();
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
            if (q < 0.01) {
                // Two nodes on one spot have no direction of their own: take a fixed one.
                dx = double(int(i % 7) - 3);
                dy = double(int(j % 5) - 2);
                q = dx * dx + dy * dy + 0.01;
            }
            const double s = kRepulsion / q;
            sumX += dx * s;
            sumY += dy * s;
            fx[j] -= dx * s;
            fy[j] -= dy * s;
        }
        fx[i] += sumX;
        fy[i] += sumY;
    }
    for (const GraphEdge &e : m_edges) {
        const double dx = x[e.a] - x[e.b];
        const double dy = y[e.a] - y[e.b];
        const double pull = std::sqrt(dx * dx + dy * dy) / kSpringLength;
        fx[e.a] -= dx * pull;
        fy[e.a] -= dy * pull;
        fx[e.b] += dx * pull;
        fy[e.b] += dy * pull;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double vx = fx[i] - x[i] * kGravity;
        const double vy = fy[i] - y[i] * kGravity;
        const double length = std::max(std::sqrt(vx * vx + vy * vy), 0.001);
        const double move = std::min(m_stepLimit, length) / length;
        x[i] += vx * move;
        y[i] += vy * move;
    }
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
