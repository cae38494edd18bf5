#include "UiRig.h"

#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/LinkGraphView.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Ten notes: five in a chain of links, five without any. The force layout pushes the unlinked
// ones far out, beyond the canvas at zoom 1.
struct HalfLinkedRig : test::UiRig
{
    HalfLinkedRig()
    {
        const char *const chain[] = { "Anna", "Bert", "Cora", "Dora", "Emil" };
        for (int i = 0; i < 5; ++i)
            put(QStringLiteral("%1.md").arg(chain[i]),
                QStringLiteral("# %1\n[[%2]]\n").arg(chain[i], chain[(i + 1) % 5]).toUtf8());
        for (const char *lone : { "Fritz", "Gabi", "Hans", "Ida", "Jule" })
            put(QStringLiteral("%1.md").arg(lone), "Nothing linked here.\n");
    }
};

int outside(const GraphCanvas &canvas, const GraphLayout &layout)
{
    int count = 0;
    for (const QPointF &p : layout.positions())
        count += !QRectF(canvas.rect()).contains(canvas.view().toScreen(p, canvas.size()));
    return count;
}

TEST(GraphFraming, UnlinkedNotesStayInsideTheView)
{
    HalfLinkedRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    view.resize(640, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    GraphCanvas &canvas = view.canvas();
    GraphLayout &layout = view.layout();
    ASSERT_EQ(layout.nodes().size(), 10);
    // Every picture the layout publishes on its way is framed, not just the last.
    int worst = outside(canvas, layout);
    QObject::connect(&layout, &GraphLayout::positionsChanged, &canvas,
        [&] { worst = std::max(worst, outside(canvas, layout)); });
    ASSERT_TRUE(test::waitFor([&] { return !layout.isSettling(); }, 20000));
    EXPECT_EQ(worst, 0);
    EXPECT_EQ(outside(canvas, layout), 0);
    EXPECT_TRUE(canvas.isFramed());
    EXPECT_FALSE(view.centerEnabled());

    // Zoomed in by the user, the view stays put; "Center" frames everything again.
    canvas.zoomBy(8);
    EXPECT_GT(outside(canvas, layout), 0);
    EXPECT_TRUE(view.centerEnabled());
    canvas.center();
    ASSERT_TRUE(test::waitFor([&] { return canvas.isFramed(); }, 3000));
    EXPECT_EQ(outside(canvas, layout), 0);
    // And zooming out reaches at least the framed zoom.
    canvas.zoomBy(0.001);
    EXPECT_LE(canvas.view().scale, GraphView::framing(layout.positions(), canvas.size()).scale);
}

struct FramingCase
{
    const char *name;
    QList<QPointF> points;
    QSizeF size;
    double scale;
};

class GraphViewFraming : public testing::TestWithParam<FramingCase>
{
};

TEST_P(GraphViewFraming, FitsEveryPointWithMargin)
{
    const FramingCase &c = GetParam();
    const GraphView v = GraphView::framing(c.points, c.size);
    EXPECT_NEAR(v.scale, c.scale, 1e-9);
    const QRectF inner = QRectF(QPointF(), c.size)
                             .adjusted(GraphView::kFrameMargin - 1e-6, GraphView::kFrameMargin - 1e-6,
                                 -GraphView::kFrameMargin + 1e-6, -GraphView::kFrameMargin + 1e-6);
    for (const QPointF &p : c.points)
        EXPECT_TRUE(inner.contains(v.toScreen(p, c.size))) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Pictures, GraphViewFraming,
    testing::Values(FramingCase { "NothingIsZoomOne", {}, QSizeF(400, 300), 1.0 },
        FramingCase { "SmallPictureStaysAtZoomOne", { { -10, 5 }, { 30, 20 } }, QSizeF(400, 300), 1.0 },
        // 2000 wide in 320 points of room.
        FramingCase { "WidePicture", { { -1000, 0 }, { 1000, 50 } }, QSizeF(400, 300), 0.16 },
        // 4400 high in 220 points of room: below the smallest zoom the user may choose.
        FramingCase { "TallPictureOffCentre", { { 500, -1200 }, { 600, 3200 } }, QSizeF(400, 300), 0.05 }),
    [](const testing::TestParamInfo<FramingCase> &row) { return std::string(row.param.name); });

TEST(GraphFraming, ThePictureIsDrawnOnTheWindowBackground)
{
    HalfLinkedRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    view.resize(640, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Before the layout has published anything, and after it has settled.
    for (bool wait : { false, true }) {
        if (wait) {
            ASSERT_TRUE(test::waitFor([&] { return !view.layout().isSettling(); }, 20000));
        }
        const QImage shot = view.canvas().grab().toImage();
        const QColor background = view.palette().color(QPalette::Window);
        int samples = 0;
        int plain = 0;
        int dark = 0;
        for (int y = 2; y < shot.height(); y += 7) {
            for (int x = 2; x < shot.width(); x += 7) {
                const QColor c = shot.pixelColor(x, y);
                ++samples;
                plain += c == background;
                dark += qGray(c.rgb()) < 40 && qGray(background.rgb()) >= 40;
            }
        }
        EXPECT_GT(plain, samples / 2) << "wait " << wait;
        EXPECT_LT(dark, samples / 20) << "wait " << wait;
    }
}

} // namespace
} // namespace mirvo
