#include "ui/graph/GraphPainter.h"

#include "core/graph/GraphLayout.h"
#include "ui/graph/EdgeRaster.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPaintCache.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace mirvo {

namespace {

// Room around the canvas for a node whose circle or label reaches in from outside.
constexpr double kNodeReach = 12.0;
constexpr double kLabelReach = 120.0;

// The part of the segment inside the rectangle (Liang–Barsky), or none. The painter would
// otherwise stroke and antialias the whole length of an edge to a node far off screen: at zoom 1
// over 10,000 notes that took seconds a frame.
std::optional<QLineF> clipped(const QPointF &a, const QPointF &b, const QRectF &r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double from = 0.0;
    double to = 1.0;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y() };
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to)
            return std::nullopt;
    }
    return QLineF(a.x() + from * dx, a.y() + from * dy, a.x() + to * dx, a.y() + to * dy);
}

// A filled circle drawn once and stamped for every node of its colour and size: thousands of
// antialiased ellipses cost more than a frame.
class NodeStamps
{
public:
    explicit NodeStamps(double pixelRatio)
        : m_ratio(pixelRatio)
    { }
    void stamp(QPainter &p, const QPointF &at, double r, const QColor &c)
    {
        const quint64 key = (quint64(c.rgba()) << 16) | quint64(std::lround(r * 64));
        auto it = m_stamps.find(key);
        if (it == m_stamps.end()) {
            const int side = int(std::ceil(2 * r + 2));
            QPixmap pixmap(QSize(side, side) * m_ratio);
            pixmap.setDevicePixelRatio(m_ratio);
            pixmap.fill(Qt::transparent);
            QPainter sp(&pixmap);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setPen(Qt::NoPen);
            sp.setBrush(c);
            sp.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
            sp.end();
            it = m_stamps.insert(key, pixmap);
        }
        const double half = it->width() / m_ratio / 2.0;
        p.drawPixmap(QPointF(at.x() - half, at.y() - half), *it);
    }

private:
    double m_ratio;
    QHash<quint64, QPixmap> m_stamps;
};

} // namespace

void GraphPainter::paint(QPainter &p, const GraphLayout &layout, const GraphView &view,
    std::optional<int> hover, const QRectF &area, const QPalette &palette, const QFont &font,
    GraphPaintCache *cache)
{
    const auto &positions = layout.positions();
    const auto &nodes = layout.nodes();
    const auto &neighbours = layout.neighbours();
    const int n = int(nodes.size());
    if (positions.size() != n || neighbours.size() != n)
        return;
    const QSizeF size = area.size();
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;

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
    const QColor primary = palette.color(QPalette::WindowText);
    const QColor secondary = Tones::secondary(palette);
    const QColor tertiary = Tones::tertiary(palette);

    std::vector<QPointF> screen(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        screen[std::size_t(i)] = view.toScreen(positions.at(i), size);

    const QRectF nodeArea = area.adjusted(-kNodeReach, -kNodeReach, kNodeReach, kNodeReach);
    const auto stroke = [&p, &secondary](const QList<QLineF> &lines, float alpha, double width) {
        if (lines.isEmpty())
            return;
        QColor c = secondary;
        c.setAlphaF(alpha);
        p.setPen(QPen(c, width));
        p.drawLines(lines);
    };
    // Edges in three batches, one pen each: plain, lit and dimmed.
    QList<QLineF> plain, bright, dim;
    const QRectF edgeArea = fullDetail ? area.adjusted(-2, -2, 2, 2) : area.adjusted(0, 0, -0.5, -0.5);
    const bool cached = cache && !fullDetail;
    // With the cache, which edges make up the plain (or dimmed) layer; the lit ones are stroked.
    std::vector<char> drawn(cached ? std::size_t(layout.edges().size()) : 0, 0);
    for (qsizetype k = 0; k < layout.edges().size(); ++k) {
        const GraphEdge &e = layout.edges().at(k);
        const QPointF &a = screen[std::size_t(e.a)];
        const QPointF &b = screen[std::size_t(e.b)];
        const bool both = isLit(e.a) && isLit(e.b);
        if (!(allEdges || both))
            continue;
        // Over many nodes, an edge between two nodes out of sight is left out: it would only
        // cross the picture as a long line that leads nowhere visible.
        if (!fullDetail && !both && !nodeArea.contains(a) && !nodeArea.contains(b))
            continue;
        if (cached && !both) {
            drawn[std::size_t(k)] = 1;
            continue;
        }
        if (const auto line = clipped(a, b, edgeArea))
            (hovered < 0 ? plain : both ? bright : dim).append(*line);
    }
    p.setRenderHint(QPainter::Antialiasing);
    if (fullDetail) {
        stroke(plain, 0.35f, 1.0);
        stroke(dim, 0.08f, 1.0);
    } else if (cached) {
        QColor c = secondary;
        c.setAlphaF(hovered < 0 ? 0.35f : 0.08f);
        p.save();
        p.translate(area.topLeft());
        cache->edges.paint(p, area.size().toSize(), ratio, view.scale, view.toScreen(QPointF(0, 0), size),
            positions, layout.edges(), drawn, c);
        p.restore();
    } else {
        // Many edges: one image of plain pixel lines, laid over the canvas in one go.
        // Kept from frame to frame: a new 4 MB image each frame cost its page faults every time.
        thread_local QImage kept;
        const QSize pixels = (area.size() * ratio).toSize();
        if (kept.size() != pixels)
            kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        QImage &layer = kept;
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QColor c = secondary;
        c.setAlphaF(0.35f);
        EdgeRaster::draw(layer, plain, c);
        c.setAlphaF(0.08f);
        EdgeRaster::draw(layer, dim, c);
        p.drawImage(area.topLeft(), layer);
    }
    stroke(bright, 0.8f, 1.5);

    QFont small = font;
    small.setPointSizeF(10);
    QFont large = font;
    large.setPointSizeF(12);
    const QFontMetricsF smallMetrics(small);
    const QFontMetricsF largeMetrics(large);
    const QRectF labelArea = area.adjusted(-kLabelReach, -kNodeReach - 30, kLabelReach, kNodeReach);
    NodeStamps stamps(ratio);
    QPen dashed(secondary, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({ 2.0, 2.0 });
    const auto showsLabel
        = [&](int i) { return labelAll || isLit(i) || (labelLinked && neighbours.at(i).size() >= 4); };
    if (cache)
        cache->labels.use(small, n);
    const auto labelWidth = [&](int i) {
        if (hovered == i || !cache)
            return (hovered == i ? largeMetrics : smallMetrics).horizontalAdvance(nodes.at(i).label);
        return cache->labels.of(i, nodes.at(i).label).width;
    };
    // Whether anything of node i reaches into `clip`: its circle with the hover ring, and its
    // label, a few points wider for the glyphs' overhang.
    // Every node is asked for every part drawn: only sums and comparisons before the label.
    const double radiusFactor = view.radius(0) / 3.0;
    const double labelHeight = std::max(smallMetrics.height(), largeMetrics.height()) + 2;
    const auto touches = [&](int i, const QRectF &clip) {
        const QPointF &at = screen[std::size_t(i)];
        const double r = (std::min(int(neighbours.at(i).size()), 12) * 0.5 + 3.0) * radiusFactor;
        const double ring = r + 3;
        const double bottom = at.y() + r + 2 + labelHeight;
        if (at.y() - ring > clip.bottom() || bottom < clip.top())
            return false;
        if (at.x() + ring >= clip.left() && at.x() - ring <= clip.right() && at.y() + ring >= clip.top())
            return true;
        if (!showsLabel(i))
            return false;
        const double half = labelWidth(i) / 2 + 3;
        return at.x() + half >= clip.left() && at.x() - half <= clip.right();
    };
    const auto drawNode = [&](QPainter &q, int i) {
        const QPointF &at = screen[std::size_t(i)];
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
            q.setPen(dashed);
            q.setBrush(Qt::NoBrush);
            q.drawEllipse(at, r, r);
        } else if (!fullDetail) {
            c.setAlphaF(dimmed ? 0.2f : 1.0f);
            stamps.stamp(q, at, r, c);
        } else {
            c.setAlphaF(dimmed ? 0.2f : 1.0f);
            q.setPen(Qt::NoPen);
            q.setBrush(c);
            q.drawEllipse(at, r, r);
        }
        if (hovered == i) {
            q.setPen(QPen(base, 2.0));
            q.setBrush(Qt::NoBrush);
            q.drawEllipse(at, r + 2, r + 2);
        }
        if (!showsLabel(i))
            return;
        const bool isHovered = hovered == i;
        q.setPen(dimmed ? tertiary : isHovered ? primary : secondary);
        if (cache && !isHovered) {
            // Laid out once, drawn where drawText would put it.
            const LabelTexts::Label &label = cache->labels.of(i, node.label);
            q.setFont(small);
            q.drawStaticText(QPointF(at.x() - label.width / 2, at.y() + r + 3), label.laidOut);
            return;
        }
        q.setFont(isHovered ? large : small);
        const QFontMetricsF &fm = isHovered ? largeMetrics : smallMetrics;
        const double w = labelWidth(i);
        q.drawText(QRectF(at.x() - w / 2 - 1, at.y() + r + 3, w + 2, fm.height()),
            Qt::AlignHCenter | Qt::AlignTop, node.label);
    };
    if (!cached) {
        for (int i = 0; i < n; ++i) {
            const QPointF &at = screen[std::size_t(i)];
            if (nodeArea.contains(at) || (showsLabel(i) && labelArea.contains(at)))
                drawNode(p, i);
        }
        return;
    }
    // A large graph: nodes and labels on a layer that panning moves, drawn only where it
    // uncovers the canvas. Each part draws every node that reaches into it, so the picture is
    // the one drawn in one go.
    PanLayer::Frame frame;
    frame.size = area.size().toSize();
    frame.ratio = ratio;
    frame.scale = view.scale;
    frame.origin = view.toScreen(QPointF(0, 0), size);
    frame.content = qHashMulti(0, hovered, primary.rgba(), secondary.rgba(), tertiary.rgba(),
        Brand::slate().rgba(), font.key(), labelAll, labelLinked);
    const QImage &layer = cache->nodes.update(frame, [&](QPainter &q, const QRectF &clip) {
        q.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < n; ++i)
            if (touches(i, clip))
                drawNode(q, i);
    });
    p.drawImage(area.topLeft(), layer);
}

} // namespace mirvo
