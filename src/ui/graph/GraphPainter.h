#pragma once

#include <QPalette>
#include <QRectF>

#include <optional>

class QFont;
class QPainter;

namespace mirvo {

struct GraphPaintCache;
class GraphLayout;
struct GraphView;

// Draws the link graph onto the canvas: edges, then nodes, then labels, each only where it can be
// seen. Graphs of up to kFullDetailUpTo nodes are drawn in full at every zoom; larger ones drop
// detail as the zoom falls, so that a frame while panning over 10,000 notes stays within a display
// refresh: no labels below kLabelsFromScale, edges as plain pixel lines, and no edges at all below
// kEdgesFromScale (a hovered node's edges always show).
class GraphPainter
{
public:
    static constexpr int kAllLabelsUpTo = 80;
    static constexpr double kAllLabelsFromScale = 1.6;
    static constexpr int kFullDetailUpTo = 1000;
    static constexpr double kLabelsFromScale = 0.6;
    static constexpr double kEdgesFromScale = 0.3;

    GraphPainter() = delete;

    // `area` is the canvas rectangle; what lies outside it is skipped. With a cache, the plain (or,
    // with a node hovered, dimmed) edges of a large graph and its nodes and labels are kept from
    // frame to frame, so that panning draws only what it uncovers (see GraphPaintCache).
    static void paint(QPainter &p, const GraphLayout &layout, const GraphView &view, std::optional<int> hover,
        const QRectF &area, const QPalette &palette, const QFont &font, GraphPaintCache *cache = nullptr);
};

} // namespace mirvo
