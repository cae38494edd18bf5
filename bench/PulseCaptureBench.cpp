// The PulseAudio capture under load: a microphone and system audio recorded together for a minute
// (MIRVO_PULSE_BENCH_SECONDS), with a mixdown to mono in the render callback like the recorder's.
// Reports the longest time one read callback of the backend took and the process's CPU share while
// capturing. Needs a server with a source named "mic" and a default sink that plays something;
// bench/pulse-capture.sh starts a private one.
#include "platform/audio/PulseBackend.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_CaptureMicrophoneAndSystemAudio(benchmark::State &state)
{
    const double seconds = qEnvironmentVariableIsSet("MIRVO_PULSE_BENCH_SECONDS")
        ? qEnvironmentVariable("MIRVO_PULSE_BENCH_SECONDS").toDouble()
        : 60.0;
    mirvo::PulseBackend backend;
    if (const QString error = backend.connectionError(); !error.isEmpty()) {
        state.SkipWithError(("no sound server: " + error).toStdString().c_str());
        return;
    }
    std::optional<std::uint32_t> mic;
    for (const std::uint32_t device : backend.deviceIDs()) {
        if (backend.uid(device) == "mic")
            mic = device;
    }
    const auto built = backend.createSystemAudioDevice(mic);
    if (!mic || built.device == 0) {
        state.SkipWithError("no source named mic or no default sink");
        return;
    }
    // Made once, as the recorder makes its mono buffer once per start.
    std::vector<float> mono(16384);
    double level = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        const int status
            = backend.startCapture(built.device, [&](std::span<const mirvo::CaptureBackend::Buffer> streams) {
                  const std::size_t frames
                      = streams[0].bytes / sizeof(float) / std::size_t(streams[0].channels);
                  for (std::size_t i = 0; i < frames && i < mono.size(); ++i) {
                      float sum = 0;
                      for (const auto &stream : streams) {
                          for (int c = 0; c < stream.channels; ++c)
                              sum += stream.data[i * std::size_t(stream.channels) + std::size_t(c)]
                                  / float(stream.channels);
                      }
                      mono[i] = sum / float(streams.size());
                      level = std::max(level, double(std::abs(mono[i])));
                  }
              });
        if (status != 0) {
            state.SkipWithError(
                ("capture did not start: " + mirvo::PulseBackend::describe(status)).toStdString().c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double worstMs = double(backend.worstCallbackNs(built.device)) / 1e6;
        const double cycles = double(backend.cycles(built.device));
        backend.stopCapture(built.device);
        const double wall
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        state.SetIterationTime(wall);
        state.counters["worst_callback_ms"] = worstMs;
        state.counters["cpu_percent_of_one_core"] = 100.0 * (cpuSeconds() - cpuBefore) / wall;
        state.counters["cycles"] = cycles;
        state.counters["peak_level"] = level;
    }
    backend.destroySystemAudioDevice(built.device);
}
BENCHMARK(BM_CaptureMicrophoneAndSystemAudio)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
