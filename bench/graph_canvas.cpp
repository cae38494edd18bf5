// Drawing the link graph of the generated vault of 10,000 notes once its layout has settled: a
// frame of the canvas (1200 × 800) at the smallest zoom, at zoom 1 while panning across the
// picture, and with a node hovered.
//
//   graph_canvas          the Google Benchmark runs (QT_QPA_PLATFORM=offscreen works)
#include "VaultGenerator.h"
#include "core/graph/GraphBuilder.h"
#include "core/graph/GraphLayout.h"
#include "core/vault/Vault.h"
#include "ui/graph/GraphCanvas.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

// One settled layout for all runs.
GraphLayout &settledLayout()
{
    static GraphLayout *layout = [] {
        const VaultIndex index = Vault(bench::generatedVaultRoot(kNotes)).buildIndex();
        const auto g = GraphBuilder::build(index.notes(), index.tagFiles, { true, false });
        auto *l = new GraphLayout;
        QEventLoop loop;
        QObject::connect(l, &GraphLayout::settled, &loop, &QEventLoop::quit);
        l->set(g.nodes, g.edges);
        loop.exec();
        return l;
    }();
    return *layout;
}

void frame(benchmark::State &state, double scale, bool pan, bool hover)
{
    GraphCanvas canvas(settledLayout());
    canvas.resize(1200, 800);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    GraphView view;
    view.scale = scale;
    canvas.setView(view);
    if (hover) {
        // The node nearest the middle lights up with its neighbours.
        QMouseEvent move(QEvent::MouseMove, QPointF(600, 400), QPointF(600, 400), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(&canvas, &move);
    }
    // The first text drawn loads the font database: once per process, not per frame.
    canvas.render(&image);
    int step = 0;
    for (auto _ : state) {
        if (pan) {
            view.offset = QPointF((step % 40) * 25.0 - 500, (step % 30) * 20.0 - 300);
            canvas.setView(view);
            ++step;
        }
        image.fill(Qt::white);
        canvas.render(&image);
    }
    state.counters["nodes"] = double(settledLayout().nodes().size());
}

void BM_FrameSmallestZoom(benchmark::State &state)
{
    frame(state, GraphView::kMinScale, false, false);
}
BENCHMARK(BM_FrameSmallestZoom)->Unit(benchmark::kMillisecond);

void BM_FramePanningAtZoom1(benchmark::State &state)
{
    frame(state, 1.0, true, false);
}
BENCHMARK(BM_FramePanningAtZoom1)->Unit(benchmark::kMillisecond);

void BM_FramePanningAtZoomQuarter(benchmark::State &state)
{
    frame(state, 0.25, true, false);
}
BENCHMARK(BM_FramePanningAtZoomQuarter)->Unit(benchmark::kMillisecond);

void BM_FrameHovered(benchmark::State &state)
{
    frame(state, 0.5, false, true);
}
BENCHMARK(BM_FrameHovered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
