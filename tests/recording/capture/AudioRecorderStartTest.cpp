/*
 * Drives the recorder through its start decisions and through whole recordings, with a fake
 * backend in place of real devices. A table of cases changes the backend, starts once and compares
 * the returned error, the two issue texts, the log and the cleanup. The later tests feed blocks of
 * samples into the captured device and follow frames, level, pause and stop up to the finished
 * file. Each test builds its own rig, so no state passes from one to the next.
 */
#include "CaptureRig.h"
#include "platform/media/AudioFiles.h"
#include "support/Wait.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::CaptureRig;
using Kind = AudioRecorder::RecorderError::Kind;

// One row of the table: the backend's state, the arguments of start, and what must be seen
// afterwards. An empty optional is an expectation too, namely that no error or issue is reported.
struct StartCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char *name;
    bool microphone; // "USB Mic" present and the default input
    // Runs after the recorder is built and before start. The mic argument is 0 in rows without a
    // microphone.
    std::function<void(test::FakeCaptureBackend &, std::uint32_t mic)> setup;
    bool systemAudio;
    // An identifier, not a display name; nullopt asks for the system default.
    std::optional<QString> wanted;
    std::optional<QString> error; // the description when the start fails
    std::optional<QString> systemAudioIssue;
    std::optional<QString> inputDeviceIssue;
    // Each entry must occur somewhere in the log as a substring; their order is not checked.
    std::vector<QString> logged;
    std::vector<QString> notLogged;
};

class StartPaths : public testing::TestWithParam<StartCase>
{
};

// Compares the recorder's state straight after start, then stops it and looks at the log and at
// what was left behind.
TEST_P(StartPaths, EndAsTheEngineDecides)
{
    const StartCase &c = GetParam();
    CaptureRig rig(c.microphone);
    c.setup(rig.backend, rig.mic);
    const auto error = rig.recorder->start(c.systemAudio, c.wanted);
    // Start returns an error only on failure, so its description is taken inside the condition and
    // nullopt stands for success.
    EXPECT_EQ(error ? std::optional(error->description()) : std::nullopt, c.error);
    EXPECT_EQ(rig.recorder->isRecording(), !c.error);
    EXPECT_EQ(rig.recorder->systemAudioIssue(), c.systemAudioIssue);
    EXPECT_EQ(rig.recorder->inputDeviceIssue(), c.inputDeviceIssue);
    // Called after failed starts as well. It has to come before the checks below, because a device
    // that is still recording would not have been destroyed yet.
    rig.recorder->stop();
    const QString log = rig.logText();
    for (const QString &line : c.logged)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\nin\n" << log.toStdString();
    for (const QString &line : c.notLogged)
        EXPECT_FALSE(log.contains(line)) << line.toStdString() << "\nin\n" << log.toStdString();
    // Whatever happened, no system-audio device outlives the attempt and no empty file stays.
    EXPECT_EQ(rig.backend.systemAudioBuilt(), rig.backend.systemAudioDestroyed());
    // Only failed starts are checked for leftovers; after a successful one, stop hands over a file
    // that may still lie there.
    if (c.error) {
        EXPECT_TRUE(rig.tempRecordings().isEmpty()) << rig.tempRecordings().join(", ").toStdString();
    }
}

// For rows that need no change to the backend. An empty std::function would throw when the test
// calls it.
const auto nothing = [](test::FakeCaptureBackend &, std::uint32_t) {};

// In the log, path 1 is the attempt with system audio and path 2 the one with the microphone only.
// The unwanted entries prove that a path was never tried: a failed build of the system-audio
// device never reaches path 1, and a successful fallback logs no failure of path 2.
INSTANTIATE_TEST_SUITE_P(Capture, StartPaths,
    testing::Values(StartCase { "NoInputAndSystemAudioOff", false, nothing, false, std::nullopt,
                        QStringLiteral("No input device found (no standard input device)"),
                        QStringLiteral("turned off in Settings"), std::nullopt,
                        { "Start requested: system audio off, selected microphone system default",
                            "Path 2 (mic only) failed: No input device found (no standard input device)",
                            "Aborting: no input device (no standard input device)" },
                        { "Path 1", "Path 3" } },
        StartCase { "WantedMicrophoneNotConnected", true, nothing, false, QStringLiteral("gone-mic"),
            std::nullopt, QStringLiteral("turned off in Settings"),
            QStringLiteral("selected microphone not available, using the system default"),
            { "Device choice: wanted gone-mic, resolved USB Mic [usb-mic], settled on system default — "
              "selected "
              "microphone not available, using the system default",
                "Hardware says: Hardware: 2 Kanäle, 48000 Hz", "Microphone only, device 1",
                "Input streams: [2] — 2 channels total at 48000 Hz",
                "Recording running: USB Mic, 2 channels, 48000 Hz" },
            { "failed" } },
        StartCase { "WithSystemAudio", true, nothing, true, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt,
            { "Aggregate build: clock USB Mic [usb-mic], microphone USB Mic [usb-mic], sub-devices 1",
                "Input streams: [2, 2] — 4 channels total at 48000 Hz",
                "Split: microphone 2 channels, system audio 2 channels",
                "State right after start: aggregate running yes, tap format 2 channels at 48000 Hz",
                "State right after start: Microphone USB Mic running no, Output Speakers, currently playing "
                "no",
                "Recording running: USB Mic, 4 channels, 48000 Hz (mic 2, system audio 2)" },
            { "failed" } },
        StartCase { "NoDefaultOutputRecordsTheMicrophone", true,
            [](test::FakeCaptureBackend &b, std::uint32_t) { b.setDefaultOutput(std::nullopt); }, true,
            std::nullopt, std::nullopt, QStringLiteral("No standard output device found"), std::nullopt,
            { "Aggregate failed: No standard output device found",
                "System audio not running: No standard output device found" },
            { "Path 1" } },
        StartCase { "SystemAudioDeviceCannotBeBuilt", true,
            [](test::FakeCaptureBackend &b, std::uint32_t) { b.setSystemAudioFailure("no monitor"); }, true,
            std::nullopt, std::nullopt, QStringLiteral("System audio device failed (no monitor)"),
            std::nullopt, { "Aggregate failed: System audio device failed (no monitor)" }, { "Path 1" } },
        StartCase { "SystemAudioDeviceRefusesToStart", true,
            [](test::FakeCaptureBackend &b, std::uint32_t) { b.setSystemAudioStartStatus(7); }, true,
            std::nullopt, std::nullopt,
            QStringLiteral("did not start with system audio (Recording does not start (device does not start "
                           "(status 7) — USB Mic, 4 channels, 48000 Hz (mic 2, system audio 2) / Hardware: 2 "
                           "Kanäle, 48000 Hz)), recorded without it"),
            std::nullopt, { "Capture start: status 7", "Path 1 (with system audio) failed: " },
            { "Path 2" } },
        StartCase { "BothPathsFail", true,
            [](test::FakeCaptureBackend &b, std::uint32_t mic) {
                // Different status numbers show which attempt each half of the combined error
                // comes from: 7 for the device with system audio, 9 for the microphone alone.
                b.setSystemAudioStartStatus(7);
                b.setStartStatus(mic, 9);
            },
            true, std::nullopt,
            QStringLiteral(
                "Recording does not start — with system audio: Recording does not start (device does "
                "not start (status 7) — USB Mic, 4 channels, 48000 Hz (mic 2, system audio 2) / "
                "Hardware: 2 Kanäle, 48000 Hz); without system audio: Recording does not start (device "
                "does not start (status 9) — USB Mic, 2 channels, 48000 Hz / Hardware: 2 Kanäle, 48000 "
                "Hz)"),
            QStringLiteral("turned off in Settings"), std::nullopt,
            { "Path 1 (with system audio) failed: ", "Path 2 (mic only) failed: " }, { "Path 3" } },
        StartCase { "WantedMicrophoneRejectedDefaultWorks", true,
            [](test::FakeCaptureBackend &b, std::uint32_t) {
                // The headset is added but not made the default, so the first attempt fails with
                // status 3 and the second one finds USB Mic as the system default.
                b.setStartStatus(b.add({ "headset", "Headset", { 1 }, 16000 }), 3);
            },
            false, QStringLiteral("headset"), std::nullopt, QStringLiteral("turned off in Settings"),
            QStringLiteral(
                "selected microphone rejected (Recording does not start (device does not start (status "
                "3) — Headset, 1 channel, 16000 Hz / Hardware: 1 Kanal, 16000 Hz)), using the system "
                "default"),
            { "Path 2 (mic only) failed: ", "Recording running: USB Mic" }, { "Path 3" } },
        StartCase { "RateNotReadable", true,
            [](test::FakeCaptureBackend &b, std::uint32_t) {
                // The odd device replaces USB Mic as the default. USB Mic stays connected, yet the
                // start fails and does not switch to it.
                b.setDefaultInput(b.add({ "odd", "Odd", { 1 }, 0 }));
            },
            false, std::nullopt,
            QStringLiteral("No input device found (Microphone connected and granted access?)"),
            QStringLiteral("turned off in Settings"), std::nullopt,
            { "Hardware says: Hardware: 1 Kanal, Rate nicht lesbar",
                "Aborting: Microphone connected and granted access?" },
            {} },
        StartCase { "MonitorAsDefaultIsNoMicrophone", false,
            [](test::FakeCaptureBackend &b, std::uint32_t) {
                // A monitor has input channels, but as the default input it leads to the same
                // error as having no default at all.
                b.setDefaultInput(b.add({ "sink.monitor", "Monitor of Speakers", { 2 }, 48000, true }));
            },
            false, std::nullopt, QStringLiteral("No input device found (no standard input device)"),
            QStringLiteral("turned off in Settings"), std::nullopt, {}, {} }),
    [](const testing::TestParamInfo<StartCase> &row) { return std::string(row.param.name); });

// Follows one recording from start to file. At 48000 Hz, 50 blocks of 960 frames make exactly one
// second, so the frame and callback counts can be stated exactly.
TEST(Capture, RecordsPausesAndHandsOverAFileOfTheRightLength)
{
    CaptureRig rig;
    ASSERT_FALSE(rig.recorder->start(true, std::nullopt));
    const QString path = *rig.recorder->tempURL();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("mirvo-aufnahme-"));
    // Asked from the backend, because a recording with system audio runs on a combined device and
    // not on the plain microphone.
    const std::uint32_t device = rig.backend.capturing();
    ASSERT_TRUE(rig.backend.feed(device, 50, 960, CaptureRig::tone));
    EXPECT_EQ(rig.recorder->frames(), 48000);
    EXPECT_GT(rig.recorder->level(), 0.0f);
    EXPECT_DOUBLE_EQ(rig.recorder->elapsedSeconds(), 1.0);

    rig.recorder->setPaused(true);
    // Pausing clears the level at once, without waiting for another block.
    EXPECT_EQ(rig.recorder->level(), 0.0f);
    ASSERT_TRUE(rig.backend.feed(device, 25, 960, CaptureRig::tone));
    EXPECT_EQ(rig.recorder->frames(), 48000);
    // Paused blocks still count as callbacks, 50 + 25 = 75, while the frames stay at 48000. This
    // shows that the device is alive during a pause.
    EXPECT_EQ(rig.recorder->live().callbacks, 75);
    rig.recorder->setPaused(false);
    ASSERT_TRUE(rig.backend.feed(device, 50, 960, CaptureRig::tone));

    EXPECT_EQ(rig.recorder->stop(), path);
    // Stop gives the path away: the recorder forgets it, and the caller has to remove the file.
    EXPECT_FALSE(rig.recorder->tempURL());
    EXPECT_FALSE(rig.recorder->systemAudioSilent());
    const auto info = AudioFiles::probe(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 48000);
    // Two microphone and two system-audio channels are mixed down to one.
    EXPECT_EQ(info->channels, 1);
    // The paused cycles are not in the file: two seconds, give or take one AAC frame.
    EXPECT_NEAR(double(info->frames), 96000, 1024);
    // The tone alternates between 0.3 and -0.3, hence both peaks of 0.3000. The totals add up as
    // 50 + 25 + 50 = 125 callbacks and 48000 + 48000 = 96000 frames.
    const QString log = rig.logText();
    EXPECT_TRUE(log.contains(QRegularExpression("Stopped after 2\\.0 s: 96000 frames, 125 callbacks, peaks "
                                                "mic/system 0\\.3000 / 0\\.3000 \\(mix [0-9.]+\\), "
                                                "file [0-9]+ bytes\n$")))
        << log.toStdString();

    // A second stop hands over nothing and writes nothing.
    EXPECT_FALSE(rig.recorder->stop());
    // Compares with the text taken before the second stop, so even one extra line would fail.
    EXPECT_EQ(rig.logText(), log);
    QFile::remove(path);
}

TEST(Capture, SilentSystemAudioIsReportedAtStop)
{
    CaptureRig rig;
    ASSERT_FALSE(rig.recorder->start(true, std::nullopt));
    // Active means only that the recording runs with system audio; whether any sound arrived is
    // decided at stop.
    EXPECT_TRUE(rig.recorder->systemAudioActive());
    // The microphone speaks, the output plays nothing.
    ASSERT_TRUE(rig.backend.feed(rig.backend.capturing(), 10, 480, [](int stream, int c, int k, int n) {
        // Stream 0 is the microphone. The other stream gets exact zeros, so its peak stays at 0
        // for the whole recording.
        return stream == 0 ? CaptureRig::tone(stream, c, k, n) : 0.0f;
    }));
    const auto path = rig.recorder->stop();
    ASSERT_TRUE(path);
    EXPECT_TRUE(rig.recorder->systemAudioSilent());
    EXPECT_FALSE(rig.recorder->systemAudioActive());
    EXPECT_EQ(rig.recorder->systemAudioIssue(),
        QStringLiteral(
            "no system audio arrived — the channel was silent for the whole recording. If audio was "
            "playing, it went to another output than the default one."));
    EXPECT_EQ(rig.backend.systemAudioDestroyed(), 1);
    QFile::remove(*path);
}

// Leaves an issue, frames and a file behind on purpose, then checks that the next start clears the
// state without touching the first file.
TEST(Capture, ANewStartResetsWhatTheLastRecordingLeft)
{
    CaptureRig rig;
    // The unknown identifier falls back to the default and sets the input device issue that the
    // second start has to clear.
    ASSERT_FALSE(rig.recorder->start(false, QStringLiteral("gone-mic")));
    // The division is an integer one: 58 blocks of 512 frames, 29696 frames in all.
    ASSERT_TRUE(rig.backend.feed(rig.backend.capturing(), 30000 / 512, 512, CaptureRig::tone));
    // A running recording is not replaced behind its back.
    const auto again = rig.recorder->start(false, std::nullopt);
    // The refused start must leave the running recording intact, which the stop below proves by
    // still returning its file.
    ASSERT_TRUE(again);
    EXPECT_EQ(
        again->description(), QStringLiteral("Recording does not start (a recording is already running)"));
    const auto first = rig.recorder->stop();
    ASSERT_TRUE(first);
    // The frame count outlives stop and is reset only by the next start.
    EXPECT_GT(rig.recorder->frames(), 0);

    ASSERT_FALSE(rig.recorder->start(false, std::nullopt));
    EXPECT_EQ(rig.recorder->frames(), 0);
    EXPECT_EQ(rig.recorder->live().callbacks, 0);
    EXPECT_FALSE(rig.recorder->inputDeviceIssue());
    // A new name for each recording keeps the file already handed over from being overwritten.
    EXPECT_NE(rig.recorder->tempURL(), first);
    const auto second = rig.recorder->stop();
    // No audio was fed this time, yet stop still returns a file.
    ASSERT_TRUE(second);
    QFile::remove(*first);
    QFile::remove(*second);
}

} // namespace
} // namespace mirvo
