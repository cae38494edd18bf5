/*
 * Checks the link graph on small vaults: the counts and options of LinkGraphView, what opening a
 * note, a missing note or a tag does to the app state, and how GraphCanvas reacts to mouse and
 * wheel. The view tests start the state on a rig and then build the view on that state's index,
 * note, navigation and status models. Nodes are looked up by id in the view's layout, and the
 * index found there is what the view and the canvas work with. The last test needs no vault and
 * checks the arithmetic of GraphView alone.
 */
#include "UiRig.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/LinkGraphView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Writes its notes in the constructor, so they are on disk before a test calls start().
struct GraphRig : test::UiRig
{
    GraphRig()
    {
        put("Alpha.md", "# Alpha\nSee [[Beta]] and [[Idea]] #web\n");
        // The lower-case link must find Alpha.md and fall together with Alpha's own link to Beta.
        // Taken as a missing note or as a second edge, it would raise the count of four links.
        put("Beta.md", "# Beta\nBack to [[alpha]] #web\n");
        put("Lone.md", "# Lone\nNothing here.\n");
    }
};

// Gives the node's place in nodes(), which also indexes positions(), or -1 if no node has this id.
int indexOf(const GraphLayout &layout, const QString &id)
{
    for (int i = 0; i < layout.nodes().size(); ++i)
        if (layout.nodes().at(i).id == id)
            return i;
    return -1;
}

TEST(LinkGraphView, SummaryOptionsAndPlaceholder)
{
    GraphRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    // Notes Alpha, Beta, Lone; the missing Idea; the tag #web. Edges Alpha–Beta, Alpha–Idea and the
    // tag to both notes.
    EXPECT_EQ(view.summary(), QStringLiteral("3 notes · 4 links · 1 tag"));
    EXPECT_FALSE(view.placeholderShown());
    // Drops Lone, the one note without an edge: 3 notes become 2 and the links stay at 4.
    view.setOnlyLinked(true);
    EXPECT_EQ(view.summary(), QStringLiteral("2 notes · 4 links · 1 tag"));
    // The tag takes its two edges with it, 4 - 2 = 2, and the summary loses its tag part
    // altogether.
    view.setShowTags(false);
    EXPECT_EQ(view.summary(), QStringLiteral("2 notes · 2 links"));
    // The options stay for the next view.
    LinkGraphView again(state.index(), state.note(), state.navigation(), state.status());
    EXPECT_FALSE(again.showTags());
    EXPECT_TRUE(again.onlyLinked());
}

TEST(LinkGraphView, EmptyIndexShowsThePlaceholder)
{
    test::UiRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    EXPECT_EQ(view.summary(), QStringLiteral("0 notes · 0 links · 0 tags"));
    view.show();
    EXPECT_TRUE(view.placeholderShown());
}

TEST(LinkGraphView, ClickingNodes)
{
    GraphRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    const GraphLayout &layout = view.layout();

    // The id of a missing note is in lower case, while the message keeps the spelling of the link,
    // "Idea".
    view.openNode(indexOf(layout, QStringLiteral("fehlt:idea")));
    EXPECT_EQ(state.status().text(), QStringLiteral("The note \"Idea\" doesn't exist yet."));

    view.openNode(indexOf(layout, QStringLiteral("tag:#web")));
    // Stops the test here if there is no scope, because the next line dereferences it.
    ASSERT_TRUE(state.navigation().browseScope().has_value());
    EXPECT_EQ(*state.navigation().browseScope(), BrowseScope::tag(QStringLiteral("#web")));

    view.openNode(indexOf(layout, rig.vault + QStringLiteral("/Beta.md")));
    EXPECT_EQ(state.note().openedFile(), rig.vault + QStringLiteral("/Beta.md"));
}

TEST(LinkGraphView, RebuildsWhenTheNotesChange)
{
    GraphRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    const int before = view.rebuildCount();
    rig.put("Gamma.md", "# Gamma\n[[Beta]]\n");
    state.refreshPlanning();
    // The rebuild is awaited rather than read at once, and compared with the earlier count, so the
    // test doesn't depend on how many rebuilds came before.
    ASSERT_TRUE(test::waitFor([&] { return view.rebuildCount() > before; }));
    EXPECT_GE(indexOf(view.layout(), rig.vault + QStringLiteral("/Gamma.md")), 0);
}

TEST(GraphCanvas, PanZoomHoverAndClick)
{
    GraphRig rig;
    AppState &state = rig.start();
    LinkGraphView view(state.index(), state.note(), state.navigation(), state.status());
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Nodes still move while the layout settles, so a screen point worked out earlier could miss
    // Beta.
    ASSERT_TRUE(test::waitFor([&] { return !view.layout().isSettling(); }));
    GraphCanvas &canvas = view.canvas();
    EXPECT_FALSE(view.centerEnabled());

    // Hover over a node lights it up; a click on it opens it.
    const int beta = indexOf(view.layout(), rig.vault + QStringLiteral("/Beta.md"));
    const QPoint at = canvas.view().toScreen(view.layout().positions().at(beta), canvas.size()).toPoint();
    QTest::mouseMove(&canvas, at);
    EXPECT_EQ(canvas.hover(), beta);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, at);
    EXPECT_EQ(state.note().openedFile(), rig.vault + QStringLiteral("/Beta.md"));

    // Ctrl+wheel zooms within the limits; the plain wheel does not zoom.
    QWheelEvent zoomIn(QPointF(400, 300), canvas.mapToGlobal(QPointF(400, 300)), {}, QPoint(0, 120000),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The wheel delta of 120000 is 1000 ordinary notches of 120, enough to run into the upper
    // limit.
    QCoreApplication::sendEvent(&canvas, &zoomIn);
    EXPECT_DOUBLE_EQ(canvas.view().scale, GraphView::kMaxScale);
    EXPECT_TRUE(view.centerEnabled());
    QWheelEvent zoomOut(QPointF(400, 300), canvas.mapToGlobal(QPointF(400, 300)), {}, QPoint(0, -240000),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Twice the delta of the first event, since this one starts from the upper limit and has to
    // reach the lower one.
    QCoreApplication::sendEvent(&canvas, &zoomOut);
    EXPECT_DOUBLE_EQ(canvas.view().scale, GraphView::kMinScale);

    // A drag pans; releasing after a drag opens nothing.
    canvas.setView(GraphView());
    // With the view reset, the offset is the drag itself: (45 - 5, 25 - 5) = (40, 20).
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&canvas, QPoint(45, 25));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(canvas.view().offset, QPointF(40, 20));
    canvas.center();
    // Centring may need several turns of the event loop, so the framed state gets up to three
    // seconds.
    ASSERT_TRUE(test::waitFor([&] { return canvas.isFramed(); }, 3000));
    EXPECT_FALSE(view.centerEnabled());
}

// The radius grows with the argument up to a cap: 3 at 0, 9 at 12 and still 9 at 40. It follows
// the scale less than proportionally: scale 0.2 shrinks it to 0.6 of its size, and scale 4 only
// doubles it.
TEST(GraphView, RadiusAndHitTesting)
{
    GraphView v;
    EXPECT_DOUBLE_EQ(v.radius(0), 3.0);
    EXPECT_DOUBLE_EQ(v.radius(12), 9.0);
    EXPECT_DOUBLE_EQ(v.radius(40), 9.0);
    v.scale = 0.2;
    EXPECT_DOUBLE_EQ(v.radius(0), 3.0 * 0.6);
    v.scale = 4;
    EXPECT_DOUBLE_EQ(v.radius(0), 6.0);
    v.offset = QPointF(10, -5);
    // The point (1, 2) is scaled by 4 to (4, 8), then moved by half the size (50, 25) and by the
    // offset (10, -5), which gives (64, 28).
    EXPECT_EQ(v.toScreen(QPointF(1, 2), QSizeF(100, 50)), QPointF(50 + 10 + 4, 25 - 5 + 8));
}

} // namespace
} // namespace mirvo
