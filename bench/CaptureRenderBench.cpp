// The capture thread's share of a recording: the mixdown of one cycle with the hand-over to the
// writer thread, and the writer thread's encoding of a minute of audio.
#include "recording/capture/RecorderLive.h"
#include "recording/capture/RecorderMixer.h"
#include "recording/capture/RecordingWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using namespace mirvo;
using Steady = std::chrono::steady_clock;

constexpr int rate = 48000;

// Speech-like material: two tones with a slow swell, different on each stream.
std::vector<float> signal(int frames, int channels, float frequency, int offset)
{
    std::vector<float> out(std::size_t(frames * channels));
    for (int k = 0; k < frames; ++k) {
        const double t = double(offset + k) / rate;
        const float v
            = float(0.3 * std::sin(2 * M_PI * frequency * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 0.5 * t)));
        for (int c = 0; c < channels; ++c)
            out[std::size_t(k * channels + c)] = v;
    }
    return out;
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One minute of cycles of `frames` frames, 2 microphone and 2 system-audio channels, rendered with
// the writer thread draining beside them; the time of each render call is measured alone (the
// benchmark runs without real-time priority, so the wall-clock worst case also holds whatever the
// scheduler did to the thread; the CPU worst case is the code's own). Cycles
// are paced about 20 times faster than real time so that the writer is busy as during a recording.
void BM_MixerRender(benchmark::State &state)
{
    const int frames = int(state.range(0));
    const int cycles = rate * 60 / frames;
    const auto mic = signal(frames, 2, 220, 0);
    const auto sys = signal(frames, 2, 330, 0);
    const CaptureBackend::Buffer buffers[]
        = { { 2, mic.size() * 4, mic.data() }, { 2, sys.size() * 4, sys.data() } };
    const auto pause = std::chrono::microseconds(std::int64_t(1e6 * frames / rate / 20));
    QTemporaryDir dir;
    double worst = 0; // wall clock: includes the times the scheduler put the thread aside
    double worstCpu = 0; // the thread's own CPU time: what the code costs
    double total = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        QString error;
        auto writer = RecordingWriter::create(dir.filePath("bench.m4a"), rate, &error);
        RecorderLiveLock live;
        RecorderMixer mixer(*writer, live, true);
        for (int n = 0; n < cycles; ++n) {
            const auto start = Steady::now();
            const double cpuStart = threadCpuSeconds();
            mixer.render(buffers);
            const double took = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
            worst = std::max(worst, took);
            worstCpu = std::max(worstCpu, (threadCpuSeconds() - cpuStart) * 1000);
            total += took;
            ++calls;
            std::this_thread::sleep_for(pause);
        }
        state.PauseTiming();
        if (live.live.issue)
            state.SkipWithError(live.live.issue->toUtf8().constData());
        writer->finish();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["mean_ms"] = total / double(calls);
}
BENCHMARK(BM_MixerRender)->Arg(480)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

// The writer thread's CPU time for one minute of audio pushed as fast as it takes it, as a share of
// one core over the minute the audio lasts.
void BM_WriterCpuShare(benchmark::State &state)
{
    constexpr int block = 1024;
    const auto mono = signal(rate * 60, 1, 220, 0);
    QTemporaryDir dir;
    double share = 0;
    for (auto _ : state) {
        const double processBefore = processCpuSeconds();
        const double producerBefore = threadCpuSeconds();
        QString error;
        auto writer = RecordingWriter::create(dir.filePath("bench.m4a"), rate, &error);
        for (std::size_t at = 0; at < mono.size(); at += block) {
            while (!writer->push(mono.data() + at, block))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        writer->finish();
        const double writerCpu
            = (processCpuSeconds() - processBefore) - (threadCpuSeconds() - producerBefore);
        share = writerCpu / 60.0;
    }
    state.counters["writer_cpu_percent_of_core"] = share * 100;
}
BENCHMARK(BM_WriterCpuShare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
