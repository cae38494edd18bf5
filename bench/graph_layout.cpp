// Speed of the link graph on the generated vaults of 1,000 and 10,000 notes: the rebuild of nodes
// and edges from the index, one iteration of the force layout with the exact pushes of every pair
// and with the quadtree's, and the whole layout as the graph pane sees it, from setting the graph
// to the first and to the last published snapshot.
//
//   graph_layout          the Google Benchmark runs (vaults in $MIRVO_BENCH_VAULTS, generated on
//                         first use)
#include "VaultGenerator.h"
#include "core/graph/GraphBuilder.h"
#include "core/graph/GraphLayout.h"
#include "core/graph/GraphSimulation.h"
#include "core/vault/Vault.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

const VaultIndex &index(int notes = kNotes)
{
    static const VaultIndex small = Vault(bench::generatedVaultRoot(1000)).buildIndex();
    static const VaultIndex large = Vault(bench::generatedVaultRoot(kNotes)).buildIndex();
    return notes == kNotes ? large : small;
}

GraphBuilder::Graph graph(bool showTags, int notes = kNotes)
{
    return GraphBuilder::build(index(notes).notes(), index(notes).tagFiles, { showTags, false });
}

void BM_GraphRebuild(benchmark::State &state)
{
    const VaultIndex &i = index();
    qsizetype nodes = 0;
    for (auto _ : state)
        nodes = GraphBuilder::build(i.notes(), i.tagFiles, { true, false }).nodes.size();
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_GraphRebuild)->Unit(benchmark::kMillisecond);

// Arguments: the vault's notes, and 0 for the exact pushes of every pair, 1 for the quadtree's.
void BM_LayoutIteration(benchmark::State &state)
{
    const auto g = graph(true, int(state.range(0)));
    QList<QPointF> start;
    for (int j = 0; j < g.nodes.size(); ++j)
        start << GraphSimulation::spiralPoint(j);
    GraphSimulation sim(start, g.edges, 0,
        state.range(1) ? GraphSimulation::Repulsion::approximate : GraphSimulation::Repulsion::exact);
    for (auto _ : state)
        sim.step();
    state.counters["nodes"] = double(g.nodes.size());
    state.counters["edges"] = double(g.edges.size());
    state.counters["threads"] = sim.threads();
}
BENCHMARK(BM_LayoutIteration)
    ->ArgNames({ "notes", "tree" })
    ->ArgsProduct({ { 1000, kNotes }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// Wall clock from set() on the main thread to the snapshots arriving there.
void BM_LayoutSnapshots(benchmark::State &state)
{
    const auto g = graph(true);
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        GraphLayout layout;
        QElapsedTimer clock;
        QEventLoop loop;
        first = -1;
        QObject::connect(&layout, &GraphLayout::snapshotPublished, &loop, [&](int) {
            if (first < 0)
                first = clock.nsecsElapsed() / 1e9;
        });
        QObject::connect(&layout, &GraphLayout::settled, &loop, [&] {
            last = clock.nsecsElapsed() / 1e9;
            loop.quit();
        });
        clock.start();
        layout.set(g.nodes, g.edges);
        loop.exec();
        state.SetIterationTime(last);
    }
    state.counters["first_s"] = first;
    state.counters["last_s"] = last;
    state.counters["nodes"] = double(g.nodes.size());
}
BENCHMARK(BM_LayoutSnapshots)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
