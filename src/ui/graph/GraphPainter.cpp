#include "ui/graph/GraphPainter.h"

#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace mirvo {

namespace {

// Room around the canvas for a node whose circle or label reaches in from outside.
constexpr double kNodeReach = 12.0;
constexpr double kLabelReach = 120.0;

// Whether the segment can cross the rectangle: false only when both ends lie beyond one side.
bool mayCross(const QPointF &a, const QPointF &b, const QRectF &r)
{
    return !((a.x() < r.left() && b.x() < r.left()) || (a.x() > r.right() && b.x() > r.right())
        || (a.y() < r.top() && b.y() < r.top()) || (a.y() > r.bottom() && b.y() > r.bottom()));
}

} // namespace

void GraphPainter::paint(QPainter &p, const GraphLayout &layout, const GraphView &view,
    std::optional<int> hover, const QRectF &area, const QPalette &palette, const QFont &font)
{
    const auto &positions = layout.positions();
    const auto &nodes = layout.nodes();
    const auto &neighbours = layout.neighbours();
    const int n = int(nodes.size());
    if (positions.size() != n || neighbours.size() != n)
        return;
    const QSizeF size = area.size();

    // -1 for none; an index past the nodes counts as none.
    const int hovered = hover && *hover < n ? *hover : -1;
    std::vector<char> lit;
    if (hovered >= 0) {
        lit.assign(std::size_t(n), 0);
        lit[std::size_t(hovered)] = 1;
        for (int j : neighbours.at(hovered))
            lit[std::size_t(j)] = 1;
    }
    const auto isLit = [&lit](int i) { return !lit.empty() && lit[std::size_t(i)]; };
    const bool fullDetail = n <= kFullDetailUpTo;
    const bool labelAll = n <= kAllLabelsUpTo || view.scale >= kAllLabelsFromScale;
    const bool labelLinked = fullDetail || view.scale >= kLabelsFromScale;
    const bool allEdges = fullDetail || view.scale >= kEdgesFromScale;
    const bool smooth = fullDetail || view.scale >= kSmoothFromScale;
    const QColor primary = palette.color(QPalette::WindowText);
    const QColor secondary = Tones::secondary(palette);
    const QColor tertiary = Tones::tertiary(palette);

    std::vector<QPointF> screen(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        screen[std::size_t(i)] = view.toScreen(positions.at(i), size);

    // Edges in three batches, one pen each: plain, lit and dimmed.
    QList<QLineF> plain, bright, dim;
    const QRectF edgeArea = area.adjusted(-1, -1, 1, 1);
    for (const GraphEdge &e : layout.edges()) {
        const QPointF &a = screen[std::size_t(e.a)];
        const QPointF &b = screen[std::size_t(e.b)];
        const bool both = isLit(e.a) && isLit(e.b);
        if (!(allEdges || both) || !mayCross(a, b, edgeArea))
            continue;
        (hovered < 0 ? plain : both ? bright : dim).append(QLineF(a, b));
    }
    p.setRenderHint(QPainter::Antialiasing, smooth);
    const auto stroke = [&p, &secondary](const QList<QLineF> &lines, float alpha, double width) {
        if (lines.isEmpty())
            return;
        QColor c = secondary;
        c.setAlphaF(alpha);
        p.setPen(QPen(c, width));
        p.drawLines(lines);
    };
    stroke(plain, 0.35f, smooth ? 1.0 : 0.0);
    stroke(dim, 0.08f, smooth ? 1.0 : 0.0);
    p.setRenderHint(QPainter::Antialiasing);
    stroke(bright, 0.8f, 1.5);

    QFont small = font;
    small.setPointSizeF(10);
    QFont large = font;
    large.setPointSizeF(12);
    const QFontMetricsF smallMetrics(small);
    const QFontMetricsF largeMetrics(large);
    const QRectF nodeArea = area.adjusted(-kNodeReach, -kNodeReach, kNodeReach, kNodeReach);
    const QRectF labelArea = area.adjusted(-kLabelReach, -kNodeReach - 30, kLabelReach, kNodeReach);
    QPen dashed(secondary, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({ 2.0, 2.0 });
    for (int i = 0; i < n; ++i) {
        const QPointF &at = screen[std::size_t(i)];
        const bool showsLabel = labelAll || isLit(i) || (labelLinked && neighbours.at(i).size() >= 4);
        if (!nodeArea.contains(at) && !(showsLabel && labelArea.contains(at)))
            continue;
        const GraphNode &node = nodes.at(i);
        const int degree = int(neighbours.at(i).size());
        const double r = view.radius(degree);
        const bool dimmed = hovered >= 0 && !isLit(i);
        const QColor base = node.kind == GraphNode::Kind::note ? primary
            : node.kind == GraphNode::Kind::tag                ? Brand::slate()
                                                               : secondary;
        QColor c = base;
        if (node.kind == GraphNode::Kind::missing) {
            c.setAlphaF(dimmed ? 0.2f : 0.8f);
            dashed.setColor(c);
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
        } else {
            c.setAlphaF(dimmed ? 0.2f : 1.0f);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
        }
        p.drawEllipse(at, r, r);
        if (hovered == i) {
            p.setPen(QPen(base, 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, r + 2, r + 2);
        }
        if (!showsLabel)
            continue;
        const bool isHovered = hovered == i;
        p.setFont(isHovered ? large : small);
        p.setPen(dimmed ? tertiary : isHovered ? primary : secondary);
        const QFontMetricsF &fm = isHovered ? largeMetrics : smallMetrics;
        const double w = fm.horizontalAdvance(node.label);
        p.drawText(QRectF(at.x() - w / 2 - 1, at.y() + r + 3, w + 2, fm.height()),
            Qt::AlignHCenter | Qt::AlignTop, node.label);
    }
}

} // namespace mirvo
