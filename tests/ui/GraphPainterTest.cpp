// The link graph's drawing over a large graph: a picture after panning is the one drawn afresh at
// that place (also after a zoom, a resize, a layout step or a new palette on the way), nodes sit
// where the view puts them, and labels appear from their zoom on.
#include "ui/graph/GraphPainter.h"
#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphCanvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

namespace mirvo {
namespace {

// The nodes and edges of the large graph, for a layout of its own.
struct LargeGraph
{
    QList<GraphNode> nodes;
    QList<GraphEdge> edges;
};

// Past kFullDetailUpTo nodes: rings of twelve around hubs, hubs chained, so that edges leave the
// view at every zoom.
LargeGraph largeGraph()
{
    LargeGraph g;
    const int hubs = 90;
    for (int h = 0; h < hubs; ++h) {
        const int hub = int(g.nodes.size());
        g.nodes.append(
            { QStringLiteral("h%1").arg(h), QStringLiteral("Hub %1").arg(h), GraphNode::Kind::note, {} });
        if (h > 0)
            g.edges.append(GraphEdge::between(hub, hub - 13));
        for (int k = 0; k < 12; ++k) {
            g.nodes.append({ QStringLiteral("n%1-%2").arg(h).arg(k),
                QStringLiteral("Leaf %1-%2").arg(h).arg(k), GraphNode::Kind::note, {} });
            g.edges.append(GraphEdge::between(hub, int(g.nodes.size()) - 1));
        }
    }
    return g;
}

// The large graph, laid out once for all tests.
GraphLayout &largeLayout()
{
    static GraphLayout *layout = [] {
        const LargeGraph g = largeGraph();
        auto *l = new GraphLayout;
        QSignalSpy settled(l, &GraphLayout::settled);
        l->set(g.nodes, g.edges);
        if (settled.isEmpty())
            settled.wait(120000);
        return l;
    }();
    return *layout;
}

QImage render(GraphCanvas &canvas)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    canvas.render(&image);
    return image;
}

GraphView at(double scale, QPointF offset)
{
    GraphView v;
    v.scale = scale;
    v.offset = offset;
    return v;
}

QImage freshAt(GraphLayout &layout, const GraphCanvas &like)
{
    GraphCanvas fresh(layout);
    fresh.resize(like.size());
    fresh.setPalette(like.palette());
    fresh.setView(like.view());
    return render(fresh);
}

// The pixels that differ from the background: a picture to compare must show something.
int ink(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != image.pixel(0, 0);
    return count;
}

// The same picture but for a glyph or two: a label drawn in pieces as panning uncovers it may
// land a glyph on the next subpixel position now and then.
bool nearlyEqual(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ++differing;
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48
                || std::abs(qBlue(p) - qBlue(q)) > 48)
                return false;
        }
    }
    return differing <= 100;
}

// Offsets around a hub in the middle of the picture, where nodes, labels and edges crowd.
QPointF nearHub(const GraphLayout &layout, double scale, QPointF shift)
{
    return -layout.positions().at(45 * 13) * scale + shift;
}

void hoverMiddle(GraphCanvas &canvas)
{
    const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, middle, Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&canvas, &move);
}

struct PanRow
{
    const char *name;
    double scale;
    // Points per step: small steps uncover thin strips, large ones most of the canvas.
    QPointF step;
    bool hovered = false;
};

void PrintTo(const PanRow &row, std::ostream *os)
{
    *os << row.name;
}

class GraphPanning : public ::testing::TestWithParam<PanRow>
{
};

TEST_P(GraphPanning, EndsOnThePictureDrawnAfreshThere)
{
    GraphLayout &layout = largeLayout();
    ASSERT_GT(layout.nodes().size(), GraphPainter::kFullDetailUpTo);
    const PanRow &row = GetParam();
    GraphCanvas panned(layout);
    panned.resize(400, 300);
    // A hovered row starts with the hub in the middle, under the pointer.
    const QPointF start = nearHub(layout, row.scale, row.hovered ? QPointF() : QPointF(-100, 60));
    panned.setView(at(row.scale, start));
    if (row.hovered) {
        hoverMiddle(panned);
        ASSERT_EQ(panned.hover(), 45 * 13);
    }
    // Back and forth around the start, by one to three steps at a time.
    for (int step = 0; step <= 12; ++step) {
        panned.setView(at(row.scale, start + row.step * double((step * 7) % 5 - 2)));
        render(panned);
    }
    const QImage afterPanning = render(panned);
    ASSERT_GT(ink(afterPanning), 3000);
    GraphCanvas fresh(layout);
    fresh.resize(400, 300);
    if (row.hovered) {
        fresh.setView(at(row.scale, start));
        hoverMiddle(fresh);
    }
    fresh.setView(panned.view());
    EXPECT_EQ(fresh.hover(), panned.hover());
    EXPECT_PRED2(nearlyEqual, afterPanning, render(fresh));
}

const PanRow panRows[] = {
    { "smallestZoom", GraphView::kMinScale, { 17, -11 } },
    { "edgesThreshold", GraphPainter::kEdgesFromScale, { 17, -11 } },
    { "zoomOne", 1.0, { 17, -11 } },
    { "zoomOneLargeSteps", 1.0, { 37, -23 } },
    { "zoomOneAcrossMostOfTheCanvas", 1.0, { -110, 70 } },
    { "zoomOneHovered", 1.0, { 17, -11 }, true },
    { "zoomThree", 3.0, { 17, -11 } },
};

INSTANTIATE_TEST_SUITE_P(Zooms, GraphPanning, ::testing::ValuesIn(panRows),
    [](const auto &row) { return std::string(row.param.name); });

// What panning keeps is drawn anew once the picture changes other than by a pan.
struct ChangeRow
{
    const char *name;
    void (*change)(GraphCanvas &canvas);
};

void PrintTo(const ChangeRow &row, std::ostream *os)
{
    *os << row.name;
}

class GraphPictureAfterPanning : public ::testing::TestWithParam<ChangeRow>
{
};

TEST_P(GraphPictureAfterPanning, IsDrawnAfreshOnAChange)
{
    GraphLayout &layout = largeLayout();
    GraphCanvas canvas(layout);
    canvas.resize(400, 300);
    for (int step = 0; step <= 4; ++step) {
        canvas.setView(at(1.0, nearHub(layout, 1.0, QPointF(step * 17.0 - 100, step * -11.0 + 60))));
        render(canvas);
    }
    const QImage before = render(canvas);
    GetParam().change(canvas);
    const QImage after = render(canvas);
    ASSERT_GT(ink(after), 3000);
    EXPECT_NE(after, before);
    EXPECT_PRED2(nearlyEqual, after, freshAt(layout, canvas));
}

const ChangeRow changeRows[] = {
    { "zoom", [](GraphCanvas &c) { c.zoomBy(1.25); } },
    { "resize", [](GraphCanvas &c) { c.resize(431, 287); } },
    { "palette",
        [](GraphCanvas &c) {
            QPalette dark = c.palette();
            dark.setColor(QPalette::Window, QColor(30, 30, 34));
            dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
            c.setPalette(dark);
        } },
};

INSTANTIATE_TEST_SUITE_P(Changes, GraphPictureAfterPanning, ::testing::ValuesIn(changeRows),
    [](const auto &row) { return std::string(row.param.name); });

// A layout step moves the nodes under a view that stays where the user put it.
TEST(GraphPictureAfterPanning, IsDrawnAfreshAfterALayoutStep)
{
    const LargeGraph g = largeGraph();
    GraphLayout layout;
    QSignalSpy published(&layout, &GraphLayout::snapshotPublished);
    layout.set(g.nodes, g.edges);
    GraphCanvas canvas(layout);
    canvas.resize(400, 300);
    for (int step = 0; step <= 4; ++step) {
        canvas.setView(at(1.0, QPointF(step * 17.0, step * -11.0)));
        render(canvas);
    }
    const QImage before = render(canvas);
    // The picture is taken as each snapshot arrives, not after the wait: a fast worker has queued
    // many by then, and the nodes, spreading out under the fixed view, would have left it. Late
    // steps can move the nodes by less than a pixel: the first step that shows is the one kept.
    QImage after;
    QImage fresh;
    QObject::connect(&layout, &GraphLayout::snapshotPublished, &canvas, [&] {
        if (!after.isNull())
            return;
        const QImage now = render(canvas);
        if (now == before)
            return;
        after = now;
        fresh = freshAt(layout, canvas);
    });
    while (after.isNull())
        ASSERT_TRUE(published.wait(60000)) << "the layout settled without a visible step";
    ASSERT_GT(ink(after), 1000);
    EXPECT_PRED2(nearlyEqual, after, fresh);
}

// Sampled pixels: a node centred in the view carries the node colour in the canvas middle, and
// a view far from every node shows nothing but the background.
TEST(GraphDrawing, NodesSitWhereTheViewPutsThem)
{
    GraphLayout &layout = largeLayout();
    GraphCanvas canvas(layout);
    canvas.resize(400, 300);
    for (const int index : { 0, 1, 600 }) {
        canvas.setView(at(1.0, -layout.positions().at(index)));
        const QImage image = render(canvas);
        EXPECT_EQ(QColor(image.pixel(200, 150)).rgb(), canvas.palette().color(QPalette::WindowText).rgb())
            << "node " << index;
    }
    canvas.setView(at(1.0, QPointF(1e6, 1e6)));
    const QImage away = render(canvas);
    QImage background(away.size(), away.format());
    background.fill(away.pixel(0, 0));
    EXPECT_EQ(away, background);
}

// A leaf (one edge) is labelled only from kAllLabelsFromScale on; a hub (thirteen edges) from
// kLabelsFromScale.
TEST(GraphDrawing, LabelsAppearFromTheirZoom)
{
    GraphLayout &layout = largeLayout();
    const auto labelInk = [&](int index, double scale) {
        GraphCanvas canvas(layout);
        canvas.resize(400, 300);
        // The node in the middle of the canvas.
        canvas.setView(at(scale, -layout.positions().at(index) * scale));
        const QImage image = render(canvas);
        const double r = canvas.view().radius(int(layout.neighbours().at(index).size()));
        // Below the circle, where the label goes: count the dark pixels.
        int ink = 0;
        for (int y = int(150 + r + 4); y < int(150 + r + 14); ++y)
            for (int x = 185; x < 215; ++x)
                ink += qGray(image.pixel(x, y)) < 160;
        return ink;
    };
    const int leaf = 1;
    const int hub = 0;
    // Edges cross the place too, much the same at both zooms; the label adds its letters.
    EXPECT_GT(labelInk(leaf, GraphPainter::kAllLabelsFromScale),
        labelInk(leaf, GraphPainter::kAllLabelsFromScale - 0.01) + 10);
    EXPECT_GT(labelInk(hub, GraphPainter::kLabelsFromScale),
        labelInk(hub, GraphPainter::kLabelsFromScale - 0.01) + 10);
}

} // namespace
} // namespace mirvo
