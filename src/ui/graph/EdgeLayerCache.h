#pragma once

#include "core/graph/GraphNode.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace mirvo {

// The plain edge layer of a large graph, kept between frames as the number of lines over each
// device pixel. A frame that only moves the view by whole device pixels shifts the counts of the
// last one, steps the lines over the strips it uncovers, and adds or takes away, in the rest, the
// lines that came into or went out of the picture. At zoom 1 over 10,000 notes, stepping every
// line in sight afresh cost some 50 ms a frame; panning now steps a strip.
//
// Each line is stepped from its own ends in device pixels, never from where it enters the canvas,
// so a line covers the same pixels wherever the view puts it: the picture after panning is the
// one drawn afresh there. The colour only enters when the counts are blended into the layer, so a
// new palette needs no new counts.
class EdgeLayerCache
{
public:
    // Forgets the counts: the positions moved.
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }

    // Draws the edges with `drawn[k]` set, one pixel wide in `colour`, over the canvas of `size`
    // at the painter's origin. `origin` is where layout point (0, 0) lands on the canvas.
    void paint(QPainter &p, const QSize &size, double ratio, double scale, const QPointF &origin,
        const QList<QPointF> &positions, const QList<GraphEdge> &edges, const std::vector<char> &drawn,
        const QColor &colour);

private:
    struct Rect
    {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
        bool isEmpty() const { return left >= right || top >= bottom; }
        Rect operator&(const Rect &o) const
        {
            return { std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom) };
        }
    };
    // Adds `delta` to the counts of the edge's pixels inside `r`.
    void step(const GraphEdge &e, const Rect &r, int delta);
    // Runs `work` for bands of rows that cover the canvas, on several threads.
    void inBands(const std::function<void(const Rect &band)> &work) const;
    // Counts every drawn edge afresh.
    void recount(const QList<GraphEdge> &edges, const std::vector<char> &drawn);
    // Moves the counts by whole device pixels and counts what the move uncovered; false when
    // nothing changed.
    bool shift(int dx, int dy, const QList<GraphEdge> &edges, const std::vector<char> &drawn);
    void blend(const QColor &colour);

    bool m_valid = false;
    QSize m_pixels;
    double m_ratio = 0;
    double m_scale = 0;
    QPointF m_fraction;
    long m_originX = 0;
    long m_originY = 0;
    std::vector<char> m_drawn;
    std::vector<std::uint16_t> m_counts;
    // The buffer the next shift writes into: a new one every frame cost its page faults.
    std::vector<std::uint16_t> m_spare;
    // Node positions in 16.16 fixed device pixels for the current frame.
    std::vector<long> m_fx;
    std::vector<long> m_fy;
    QImage m_layer;
    // The colour the layer was blended in.
    QColor m_colour;
};

} // namespace mirvo
