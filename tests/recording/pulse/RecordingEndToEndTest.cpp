#include "platform/audio/PulseBackend.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"
#include "recording/capture/AudioRecorder.h"

#include "support/PipeFeeder.h"
#include "support/PulseDaemon.h"
#include "support/TestEnv.h"
#include "support/Tones.h"
#include "support/Wait.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

// The whole way of a recording on a real sound server: a tone spoken into the microphone (a pipe
// source) and a tone played out of the speakers (a null sink) go through the PulseAudio backend,
// the engine's mixdown and the AAC writer into an .m4a, which is decoded again and searched for
// both tones.
namespace mirvo {
namespace {

constexpr int micRate = 48000;
constexpr int sinkRate = 44100;
constexpr double micHz = 440;
constexpr double systemHz = 1000;

// The samples of a 16-bit mono WAV file as floats; empty when it is not one.
std::vector<float> wavSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    if (data < 0 || data + 8 > bytes.size())
        return {};
    std::vector<float> samples;
    for (qsizetype at = data + 8; at + 1 < bytes.size(); at += 2)
        samples.push_back(float(qFromLittleEndian<qint16>(bytes.constData() + at)) / 32768.0f);
    return samples;
}

// The amplitude of a tone over the last `seconds` of the samples, where both sources have settled.
double tailAmplitude(const std::vector<float> &samples, double hz, double seconds)
{
    const std::size_t take = std::min(samples.size(), std::size_t(seconds * AudioDecoder::kSampleRate));
    return test::toneAmplitude(std::vector<float>(samples.end() - std::ptrdiff_t(take), samples.end()), 1, 0,
        hz, AudioDecoder::kSampleRate);
}

TEST(RecordingEndToEnd, MicrophoneAndSystemAudioEndUpMixedInTheFile)
{
    test::TempHome home;
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadNullSink("speakers", sinkRate, 2));
    ASSERT_TRUE(daemon.loadPipeSource("mic", micRate, 1));
    ASSERT_TRUE(daemon.setDefaultSource("mic"));
    test::PipeFeeder feeder(daemon.pipePath("mic"), test::sine(micHz, micRate, 1, 30.0, 0.5f), micRate, 1);
    ASSERT_TRUE(feeder.opened());
    ASSERT_TRUE(daemon.play("speakers", test::sine(systemHz, sinkRate, 2, 30.0, 0.5f), sinkRate, 2));

    PulseBackend backend;
    AudioRecorder recorder(backend);
    const auto error = recorder.start(true, std::nullopt);
    ASSERT_FALSE(error) << error->description().toStdString();
    EXPECT_TRUE(recorder.systemAudioActive());
    EXPECT_EQ(recorder.sampleRate(), micRate);
    // What the speakers play reaches their monitor once the player has filled the server's buffer;
    // the system peak tells when it arrived. A second and a half more gives a tail with both tones.
    ASSERT_TRUE(test::waitUntil([&] { return recorder.live().tapPeak > 0.3f; }, 20000));
    const std::int64_t arrived = recorder.frames();
    ASSERT_TRUE(test::waitUntil([&] { return recorder.frames() >= arrived + micRate * 3 / 2; }, 20000));
    const double seconds = recorder.elapsedSeconds();
    const auto file = recorder.stop();
    ASSERT_TRUE(file) << recorder.issue().value_or(QString()).toStdString();
    EXPECT_FALSE(recorder.systemAudioSilent());

    const QString wav = home.filePath("take.wav");
    ASSERT_FALSE(AudioDecoder::convertToWav(*file, wav));
    const std::vector<float> samples = wavSamples(wav);
    EXPECT_NEAR(double(samples.size()) / AudioDecoder::kSampleRate, seconds, 0.2);
    // Both sources peak at 0.5, so both gains settle at 0.45 / 0.5: each tone is in the mono mix at
    // about 0.45, the average of its channels times its gain.
    EXPECT_NEAR(tailAmplitude(samples, micHz, 0.5), 0.45, 0.1);
    EXPECT_NEAR(tailAmplitude(samples, systemHz, 0.5), 0.45, 0.1);
    EXPECT_LT(tailAmplitude(samples, 700, 0.5), 0.05);
    QFile::remove(*file);
}

// The microphone unplugged while it records: the recording goes on, says so, and its file is kept.
TEST(RecordingEndToEnd, UnpluggedMicrophoneIsReportedAndTheFileKept)
{
    test::TempHome home;
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadNullSink("speakers", sinkRate, 2));
    const auto module = daemon.loadPipeSource("mic", micRate, 1);
    ASSERT_TRUE(module);
    ASSERT_TRUE(daemon.setDefaultSource("mic"));
    test::PipeFeeder feeder(daemon.pipePath("mic"), test::sine(micHz, micRate, 1, 30.0, 0.5f), micRate, 1);
    ASSERT_TRUE(feeder.opened());

    PulseBackend backend;
    AudioRecorder recorder(backend);
    ASSERT_FALSE(recorder.start(false, QStringLiteral("mic")));
    ASSERT_TRUE(test::waitUntil([&] { return recorder.frames() >= micRate / 2; }, 10000));
    ASSERT_TRUE(daemon.unload(*module));
    ASSERT_TRUE(test::waitUntil([&] { return recorder.issue().has_value(); }, 10000));
    EXPECT_TRUE(recorder.issue()->contains(QStringLiteral("disconnected")))
        << recorder.issue()->toStdString();
    const auto file = recorder.stop();
    ASSERT_TRUE(file);
    EXPECT_GT(AudioFiles::duration(*file).value_or(0), 0.3);
    QFile::remove(*file);
}

// Without any sound server the start says that no server answers, not that a microphone is missing.
TEST(RecordingEndToEnd, WithoutASoundServerTheStartNamesTheServer)
{
    test::TempHome home;
    test::ScopedEnv server("PULSE_SERVER", "unix:" + home.filePath("no-such-socket").toUtf8());
    PulseBackend backend;
    for (const bool systemAudio : { false, true }) {
        AudioRecorder recorder(backend);
        const auto error = recorder.start(systemAudio, std::nullopt);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->description().contains(QStringLiteral("No sound server answers")))
            << error->description().toStdString();
        EXPECT_FALSE(error->description().contains(QStringLiteral("No input device")))
            << error->description().toStdString();
    }
}

} // namespace
} // namespace mirvo
