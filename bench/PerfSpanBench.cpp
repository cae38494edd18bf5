// What a measured place costs while nobody measures: both switches off, the place reads them and
// runs its work. The bare body is the floor; a scope span, a measured body and an until-idle span
// should stay within a few nanoseconds of it.
#include "core/perf/Perf.h"
#include "core/perf/PerfSpan.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

int work(int x)
{
    benchmark::DoNotOptimize(x);
    return x + 1;
}

void bareBody(benchmark::State &state)
{
    int x = 0;
    for (auto _ : state)
        x = work(x);
    benchmark::DoNotOptimize(x);
}

void scopeSpanOff(benchmark::State &state)
{
    int x = 0;
    for (auto _ : state) {
        PerfSpan span("styleApply", 12);
        x = work(x);
    }
    benchmark::DoNotOptimize(x);
}

void measuredBodyOff(benchmark::State &state)
{
    int x = 0;
    for (auto _ : state)
        x = Perf::measure("glyphGeneration", [&] { return work(x); });
    benchmark::DoNotOptimize(x);
}

void untilIdleOff(benchmark::State &state)
{
    int x = 0;
    for (auto _ : state) {
        Perf::spanUntilIdle("planningRefresh", 0);
        x = work(x);
    }
    benchmark::DoNotOptimize(x);
}

// For scale: the same scope span while measurement is on.
void scopeSpanCounting(benchmark::State &state)
{
    PerfStats::setEnabledForTesting(true);
    int x = 0;
    for (auto _ : state) {
        PerfSpan span("styleApply", 12);
        x = work(x);
    }
    benchmark::DoNotOptimize(x);
    PerfStats::setEnabledForTesting(false);
    PerfStats::resetForTesting();
}

} // namespace

BENCHMARK(bareBody);
BENCHMARK(scopeSpanOff);
BENCHMARK(measuredBodyOff);
BENCHMARK(untilIdleOff);
BENCHMARK(scopeSpanCounting);

int main(int argc, char **argv)
{
    qputenv("MIRVO_PERF", "0");
    qputenv("MIRVO_SIGNPOSTS", "0");
    QCoreApplication app(argc, argv);
    PerfStats::setEnabledForTesting(false);
    SignpostLog::setRecordingForTesting(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
