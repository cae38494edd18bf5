#include "platform/audio/PulseBackend.h"

#include "support/PipeFeeder.h"
#include "support/PulseDaemon.h"
#include "support/TestEnv.h"
#include "support/Tones.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace mirvo {
namespace {

constexpr int micRate = 48000;
constexpr int sinkRate = 44100; // the server resamples the monitor to the microphone's rate
constexpr double micHz = 440;
constexpr double systemHz = 1000;

// What the capture delivered, stream by stream, as the render callback saw it.
class Recorded
{
public:
    explicit Recorded(int rate)
        : m_rate(rate)
    { }
    CaptureBackend::Render render()
    {
        return [this](std::span<const CaptureBackend::Buffer> streams) {
            std::lock_guard guard(m_mutex);
            if (m_streams.size() < streams.size())
                m_streams.resize(streams.size());
            for (std::size_t i = 0; i < streams.size(); ++i) {
                const auto &buffer = streams[i];
                m_channels.resize(streams.size());
                m_channels[i] = buffer.channels;
                m_streams[i].insert(
                    m_streams[i].end(), buffer.data, buffer.data + buffer.bytes / sizeof(float));
            }
            ++m_cycles;
            m_shape = streams.size();
        };
    }
    // Frames of the first stream so far.
    std::size_t frames()
    {
        std::lock_guard guard(m_mutex);
        return m_streams.empty() || m_channels[0] == 0 ? 0 : m_streams[0].size() / std::size_t(m_channels[0]);
    }
    std::size_t cycles()
    {
        std::lock_guard guard(m_mutex);
        return m_cycles;
    }
    std::size_t streamCount()
    {
        std::lock_guard guard(m_mutex);
        return m_shape;
    }
    // The last `seconds` of a stream's first channel, leaving out the start, where the streams
    // settle.
    double amplitude(std::size_t stream, double hz, double seconds)
    {
        std::lock_guard guard(m_mutex);
        const int channels = m_channels[stream];
        const auto &all = m_streams[stream];
        const std::size_t take = std::min(all.size(), std::size_t(seconds * m_rate) * std::size_t(channels));
        const std::vector<float> tail(all.end() - std::ptrdiff_t(take), all.end());
        return test::toneAmplitude(tail, channels, 0, hz, m_rate);
    }
    int channels(std::size_t stream)
    {
        std::lock_guard guard(m_mutex);
        return m_channels[stream];
    }

private:
    const int m_rate;
    std::mutex m_mutex;
    std::vector<std::vector<float>> m_streams;
    std::vector<int> m_channels;
    std::size_t m_cycles = 0;
    std::size_t m_shape = 0;
};

std::optional<std::uint32_t> deviceByUid(PulseBackend &backend, const QString &uid)
{
    for (const std::uint32_t device : backend.deviceIDs()) {
        if (backend.uid(device) == uid)
            return device;
    }
    return std::nullopt;
}

TEST(PulseBackend, DevicesFollowTheServerAndAMonitorIsNeverTheDefaultInput)
{
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadNullSink("speakers", sinkRate, 2));
    PulseBackend backend;
    ASSERT_TRUE(backend.connectionError().isEmpty());

    // With only a sink the server makes its monitor the default source: no microphone then.
    const auto monitor = deviceByUid(backend, "speakers.monitor");
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(backend.isMonitor(*monitor));
    EXPECT_FALSE(backend.defaultInput());
    const auto output = backend.defaultOutput();
    ASSERT_TRUE(output);
    EXPECT_NE(*output, *monitor);
    EXPECT_EQ(backend.uid(*output), "speakers");
    EXPECT_FALSE(backend.isPlaying(*output));

    int devicesChanged = 0;
    int defaultChanged = 0;
    bool onMainThread = true;
    QThread *main = QThread::currentThread();
    auto count = [&](int &counter) {
        return [&counter, &onMainThread, main] {
            ++counter;
            onMainThread = onMainThread && QThread::currentThread() == main;
        };
    };
    ASSERT_TRUE(backend.addListener(0, CaptureBackend::Property::Devices, count(devicesChanged)));
    ASSERT_TRUE(backend.addListener(0, CaptureBackend::Property::DefaultInput, count(defaultChanged)));

    // A real source comes: it is listed, described and becomes the default input.
    ASSERT_TRUE(daemon.loadPipeSource("mic", micRate, 1));
    ASSERT_TRUE(test::waitUntil([&] { return devicesChanged > 0 && defaultChanged > 0; }));
    EXPECT_TRUE(onMainThread);
    const auto mic = deviceByUid(backend, "mic");
    ASSERT_TRUE(mic);
    EXPECT_NE(*mic, 0u);
    EXPECT_EQ(backend.defaultInput(), mic);
    EXPECT_FALSE(backend.isMonitor(*mic));
    EXPECT_EQ(backend.inputStreamChannels(*mic), std::vector<int> { 1 });
    EXPECT_EQ(backend.nominalSampleRate(*mic), micRate);
    EXPECT_TRUE(backend.name(*mic).has_value());
    EXPECT_FALSE(backend.isRunning(*mic));

    // Setting the monitor as default again takes the microphone away.
    const int before = defaultChanged;
    ASSERT_TRUE(daemon.setDefaultSource("speakers.monitor"));
    ASSERT_TRUE(test::waitUntil([&] { return defaultChanged > before; }));
    EXPECT_FALSE(backend.defaultInput());
}

struct CaptureCase
{
    const char *name;
    bool microphone;
    bool systemAudio;
};

class PulseCaptureStreams : public testing::TestWithParam<CaptureCase>
{
};

// Tones go into the microphone (a pipe source) and out of the speakers (a null sink); each must be
// found in its own stream, microphone first, system audio last.
TEST_P(PulseCaptureStreams, FindsEachToneInItsOwnStream)
{
    const CaptureCase row = GetParam();
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadNullSink("speakers", sinkRate, 2));
    ASSERT_TRUE(daemon.loadPipeSource("mic", micRate, 1));
    test::PipeFeeder feeder(daemon.pipePath("mic"), test::sine(micHz, micRate, 1, 1.0, 0.5f), micRate, 1);
    ASSERT_TRUE(feeder.opened());
    // Long enough to outlast the capture; pacat plays at the sink's pace.
    ASSERT_TRUE(daemon.play("speakers", test::sine(systemHz, sinkRate, 2, 30.0, 0.5f), sinkRate, 2));

    PulseBackend backend;
    const auto mic = deviceByUid(backend, "mic");
    ASSERT_TRUE(mic);
    std::uint32_t device = *mic;
    if (row.systemAudio) {
        const auto built = backend.createSystemAudioDevice(row.microphone ? mic : std::nullopt);
        ASSERT_NE(built.device, 0u) << built.error.toStdString();
        device = built.device;
        const std::vector<int> expected = row.microphone ? std::vector<int> { 1, 2 } : std::vector<int> { 2 };
        EXPECT_EQ(backend.inputStreamChannels(device), expected);
        EXPECT_EQ(backend.nominalSampleRate(device), row.microphone ? micRate : sinkRate);
    }
    const int rate = int(backend.nominalSampleRate(device));

    Recorded recorded(rate);
    ASSERT_EQ(backend.startCapture(device, recorded.render()), 0);
    EXPECT_TRUE(backend.isRunning(device));
    const std::size_t streams = std::size_t(row.microphone) + std::size_t(row.systemAudio);
    // What the speakers play reaches their monitor only once the player has filled the server's
    // buffer, so the capture runs until the tone is there (or the deadline passes).
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return recorded.frames() >= std::size_t(rate)
                && (!row.systemAudio || recorded.amplitude(streams - 1, systemHz, 0.5) > 0.3);
        },
        15000));
    if (row.systemAudio) {
        EXPECT_TRUE(backend.isPlaying(*backend.defaultOutput()));
    }
    backend.stopCapture(device);
    const std::size_t cycles = recorded.cycles();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded.cycles(), cycles) << "a cycle after stopCapture returned";

    ASSERT_EQ(recorded.streamCount(), streams);
    if (row.microphone) {
        EXPECT_EQ(recorded.channels(0), 1);
        EXPECT_GT(recorded.amplitude(0, micHz, 0.5), 0.3);
        EXPECT_LT(recorded.amplitude(0, systemHz, 0.5), 0.05);
    }
    if (row.systemAudio) {
        const std::size_t last = streams - 1;
        EXPECT_EQ(recorded.channels(last), 2);
        EXPECT_LT(recorded.amplitude(last, micHz, 0.5), 0.05);
    }
    backend.destroySystemAudioDevice(device);
    backend.destroySystemAudioDevice(device); // a second time does nothing
}

INSTANTIATE_TEST_SUITE_P(Streams, PulseCaptureStreams,
    testing::Values(CaptureCase { "MicrophoneAlone", true, false },
        CaptureCase { "MicrophoneAndSystemAudio", true, true },
        CaptureCase { "SystemAudioAlone", false, true }),
    [](const testing::TestParamInfo<CaptureCase> &caseInfo) { return std::string(caseInfo.param.name); });

// A microphone unplugged while it records: the notice reaches the main thread, the cycles end, and
// stopping afterwards is clean.
TEST(PulseBackend, UnloadedSourceWhileCapturingSendsDeviceAliveOnTheMainThread)
{
    MIRVO_START_PULSE_DAEMON(daemon);
    const auto module = daemon.loadPipeSource("mic", micRate, 1);
    ASSERT_TRUE(module);
    test::PipeFeeder feeder(daemon.pipePath("mic"), test::sine(micHz, micRate, 1, 1.0, 0.5f), micRate, 1);
    PulseBackend backend;
    const auto mic = deviceByUid(backend, "mic");
    ASSERT_TRUE(mic);
    int gone = 0;
    bool onMainThread = false;
    QThread *main = QThread::currentThread();
    const auto token
        = backend.addListener(*mic, CaptureBackend::Property::DeviceAlive, [&gone, &onMainThread, main] {
              ++gone;
              onMainThread = QThread::currentThread() == main;
          });
    ASSERT_TRUE(token);
    int removedListenerRuns = 0;
    const auto removed = backend.addListener(
        *mic, CaptureBackend::Property::DeviceAlive, [&removedListenerRuns] { ++removedListenerRuns; });
    ASSERT_TRUE(removed);
    backend.removeListener(*removed);

    Recorded recorded(micRate);
    ASSERT_EQ(backend.startCapture(*mic, recorded.render()), 0);
    ASSERT_TRUE(test::waitUntil([&] { return recorded.frames() > std::size_t(micRate) / 4; }));
    ASSERT_TRUE(daemon.unload(*module));
    ASSERT_TRUE(test::waitUntil([&] { return gone > 0; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(removedListenerRuns, 0);
    EXPECT_FALSE(backend.isRunning(*mic));
    EXPECT_FALSE(deviceByUid(backend, "mic"));
    backend.stopCapture(*mic);
    backend.removeListener(*token);
    // Starting it again fails: the device is gone.
    EXPECT_NE(backend.startCapture(*mic, recorded.render()), 0);
}

// A microphone that delivers nothing (an unfed pipe): the capture starts, and no cycle arrives at
// all, so the engine's watchdog sees the stall as frames that stand still.
TEST(PulseBackend, UnfedPipeStartsButDeliversNoCycles)
{
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadPipeSource("mic", micRate, 1));
    PulseBackend backend;
    const auto mic = deviceByUid(backend, "mic");
    ASSERT_TRUE(mic);
    Recorded recorded(micRate);
    ASSERT_EQ(backend.startCapture(*mic, recorded.render()), 0);
    // A deadline, not a condition: the point is that nothing comes within it.
    EXPECT_FALSE(test::waitUntil([&] { return recorded.cycles() > 0; }, 1500));
    backend.stopCapture(*mic);
    EXPECT_EQ(recorded.cycles(), 0u);
}

// No server at all: every call answers at once with nothing or an error, and none hangs.
TEST(PulseBackend, NoServerFailsCleanlyAndQuickly)
{
    test::TempHome home;
    test::ScopedEnv server("PULSE_SERVER", "unix:" + home.filePath("no-such-socket").toUtf8());
    QElapsedTimer clock;
    clock.start();
    PulseBackend backend;
    EXPECT_FALSE(backend.connectionError().isEmpty());
    EXPECT_TRUE(backend.deviceIDs().empty());
    EXPECT_FALSE(backend.defaultInput());
    EXPECT_FALSE(backend.defaultOutput());
    EXPECT_FALSE(backend.uid(1));
    EXPECT_EQ(backend.nominalSampleRate(1), 0.0);
    const auto built = backend.createSystemAudioDevice(std::nullopt);
    EXPECT_EQ(built.device, 0u);
    EXPECT_FALSE(built.error.isEmpty());
    const int status = backend.startCapture(1, [](std::span<const CaptureBackend::Buffer>) {});
    EXPECT_NE(status, 0);
    EXPECT_FALSE(PulseBackend::describe(status).isEmpty());
    EXPECT_FALSE(backend.addListener(0, CaptureBackend::Property::Devices, [] {}));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(PulseBackend, SystemAudioWithoutAnOutputSaysSo)
{
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadPipeSource("mic", micRate, 1));
    PulseBackend backend;
    EXPECT_FALSE(backend.defaultOutput());
    const auto built = backend.createSystemAudioDevice(deviceByUid(backend, "mic"));
    EXPECT_EQ(built.device, 0u);
    EXPECT_TRUE(built.error.startsWith("No standard output device found")) << built.error.toStdString();
}

} // namespace
} // namespace mirvo
