// The link graph's drawing over a large graph: a picture after panning is the one drawn afresh at
// that place, nodes sit where the view puts them, and labels appear from their zoom on.
#include "ui/graph/GraphPainter.h"
#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphCanvas.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Past kFullDetailUpTo nodes: rings of twelve around hubs, hubs chained, so that edges leave the
// view at every zoom.
GraphLayout &largeLayout()
{
    static GraphLayout *layout = [] {
        QList<GraphNode> nodes;
        QList<GraphEdge> edges;
        const int hubs = 90;
        for (int h = 0; h < hubs; ++h) {
            const int hub = int(nodes.size());
            nodes.append(
                { QStringLiteral("h%1").arg(h), QStringLiteral("Hub %1").arg(h), GraphNode::Kind::note, {} });
            if (h > 0)
                edges.append(GraphEdge::between(hub, hub - 13));
            for (int k = 0; k < 12; ++k) {
                nodes.append({ QStringLiteral("n%1-%2").arg(h).arg(k),
                    QStringLiteral("Leaf %1-%2").arg(h).arg(k), GraphNode::Kind::note, {} });
                edges.append(GraphEdge::between(hub, int(nodes.size()) - 1));
            }
        }
        auto *l = new GraphLayout;
        QSignalSpy settled(l, &GraphLayout::settled);
        l->set(nodes, edges);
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

struct PanRow
{
    const char *name;
    double scale;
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
    const double scale = GetParam().scale;
    GraphCanvas panned(layout);
    panned.resize(400, 300);
    for (int step = 0; step <= 12; ++step) {
        panned.setView(at(scale, QPointF(step * 17.0 - 100, step * -11.0 + 60)));
        render(panned);
    }
    const QImage afterPanning = render(panned);
    GraphCanvas fresh(layout);
    fresh.resize(400, 300);
    fresh.setView(panned.view());
    EXPECT_EQ(afterPanning, render(fresh));
}

const PanRow panRows[] = {
    { "smallestZoom", GraphView::kMinScale },
    { "edgesThreshold", GraphPainter::kEdgesFromScale },
    { "zoomOne", 1.0 },
    { "zoomThree", 3.0 },
};

INSTANTIATE_TEST_SUITE_P(Zooms, GraphPanning, ::testing::ValuesIn(panRows),
    [](const auto &row) { return std::string(row.param.name); });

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
