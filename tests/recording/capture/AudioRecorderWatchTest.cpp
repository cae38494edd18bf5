/*
 * Tests what the recorder does when a running recording stops receiving audio or its devices
 * change. A watchdog looks at the progress in ticks and, after the third tick without any, either
 * falls back from system audio to the microphone or just reports the stall. Device listeners
 * report an unplugged microphone or a changed default without ending the recording. The work
 * happens in the background, so the tests shorten the ticks, wait for a log line or state, and
 * only then check that nothing further happened.
 */
#include "CaptureRig.h"
#include "support/Wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::CaptureRig;
using namespace std::chrono_literals;

// Ticks every 10 ms instead of every second; the rules are counted in ticks, not in seconds.
void fastWatchdog(CaptureRig &rig)
{
    // The first value is the wait before the first tick, the second the interval after it. It is
    // set before start in each test here.
    rig.recorder->setWatchdogTiming({ 10ms, 10ms });
}

// Until the watchdog has ticked once more and what its earlier ticks handed to the main thread has
// run there: a tick's report can no longer be on its way.
void awaitNextTick(CaptureRig &rig)
{
    // The log serves as the tick counter, since logText waits for queued lines before it reads the
    // file.
    const qsizetype ticks = rig.logText().count(QStringLiteral("Tick: "));
    ASSERT_TRUE(test::waitUntil([&] { return rig.logText().count(QStringLiteral("Tick: ")) > ticks; }));
    bool passed = false;
    QTimer::singleShot(0, [&passed] { passed = true; });
    // A failed assertion in here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(test::waitUntil([&] { return passed; }));
}

// Keeps the arguments of one live-issue callback, so a test can check both their text and how
// often they came.
struct Notice
{
    QString title;
    QString detail;
};

TEST(CaptureWatchdog, ASystemAudioDeviceThatNeverCallsBackFallsBackToTheMicrophoneOnce)
{
    CaptureRig rig;
    fastWatchdog(rig);
    std::vector<Notice> notices;
    rig.recorder->setOnLiveIssue([&notices](const QString &t, const QString &d) {
        notices.push_back({ t, d });
    });
    QSignalSpy replaced(rig.recorder.get(), &AudioRecorder::fileReplaced);
    ASSERT_FALSE(rig.recorder->start(true, std::nullopt));
    // Copied before the fallback, because tempURL names another file afterwards.
    const QString stalledFile = *rig.recorder->tempURL();

    // No block is ever fed, so the device stays at 0 callbacks and the third tick triggers the
    // fallback.
    ASSERT_TRUE(test::waitUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0].title, QStringLiteral("Recording continues without system audio"));
    EXPECT_FALSE(QFile::exists(stalledFile));
    // Whoever keeps the file's name (the work journal) hears of the new one.
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced.first().at(0).toString(), *rig.recorder->tempURL());
    EXPECT_TRUE(rig.recorder->isRecording());
    EXPECT_FALSE(rig.recorder->systemAudioActive());
    EXPECT_EQ(rig.recorder->systemAudioIssue(),
        QStringLiteral("System audio recording did not start (0 callbacks) — recording the microphone only"));
    EXPECT_EQ(
        rig.recorder->issue(), QStringLiteral("System audio did not start — recording has microphone only"));
    // The plain microphone has taken over, and the system-audio device was destroyed without a
    // stop from the caller.
    EXPECT_EQ(rig.backend.capturing(), rig.mic);
    EXPECT_EQ(rig.backend.systemAudioDestroyed(), 1);

    // The microphone stalls too: reported again, but no second fallback.
    ASSERT_TRUE(test::waitUntil([&] { return rig.logText().count("3x with no progress") >= 2; }));
    awaitNextTick(rig);
    // Checked only after a further tick, so a second notice would already have been delivered.
    EXPECT_EQ(notices.size(), 1u);
    const QString log = rig.logText();
    for (const char *line :
        { "Tick: 0 frames, 0 callbacks, peaks mic/system 0.0000 / 0.0000 (mix 0.0000), device "
          "running: yes, 1x with no progress\n",
            "2x with no progress\n", "Note: no audio from the input device for three seconds\n",
            "State after three seconds of stall: aggregate running yes, tap format 2 channels at 48000 Hz\n",
            "Fallback: device delivered nothing since start — retrying with microphone only\n" })
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line << "\nin\n" << log.toStdString();

    const auto path = rig.recorder->stop();
    ASSERT_TRUE(path);
    // The file handed over is the only one left; the stalled one went with the fallback.
    EXPECT_EQ(rig.tempRecordings().size(), 1);
    QFile::remove(*path);
}

TEST(CaptureWatchdog, AFailedFallbackEndsTheRecordingAndLeavesNoFile)
{
    CaptureRig rig;
    fastWatchdog(rig);
    std::vector<Notice> notices;
    rig.recorder->setOnLiveIssue([&notices](const QString &t, const QString &d) {
        notices.push_back({ t, d });
    });
    // Must succeed first: the microphone's failure is set only afterwards, so it hits the fallback
    // and not this start.
    ASSERT_FALSE(rig.recorder->start(true, std::nullopt));
    // The microphone is gone by the time the fallback needs it.
    rig.backend.setStartStatus(rig.mic, 5);

    ASSERT_TRUE(test::waitUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0].title, QStringLiteral("Recording stopped"));
    EXPECT_EQ(notices[0].detail,
        QStringLiteral(
            "No audio device could be started (Recording does not start (device does not start (status "
            "5) — USB Mic, 2 channels, 48000 Hz / Hardware: 2 Kanäle, 48000 Hz))."));
    EXPECT_TRUE(
        rig.recorder->systemAudioIssue()->startsWith("Recording aborted: device did not start, and the "
                                                     "microphone fallback failed (Recording does not start"));
    EXPECT_FALSE(rig.recorder->isRecording());
    // The recording has already ended itself, so there is no file to hand over.
    EXPECT_FALSE(rig.recorder->stop());
    EXPECT_TRUE(rig.tempRecordings().isEmpty());
    EXPECT_EQ(rig.backend.systemAudioBuilt(), rig.backend.systemAudioDestroyed());
    EXPECT_EQ(rig.backend.listenerCount(), 0);
    EXPECT_TRUE(rig.logText().contains("Fallback failed: Recording does not start"));
}

// Without system audio there is nothing to fall back to, so the stall shows up as an issue and in
// no live notice.
TEST(CaptureWatchdog, AMicrophoneStallIsReportedWithoutFallback)
{
    CaptureRig rig;
    fastWatchdog(rig);
    int notices = 0;
    rig.recorder->setOnLiveIssue([&notices](const QString &, const QString &) { ++notices; });
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt));
    ASSERT_TRUE(test::waitUntil([&] { return rig.recorder->issue().has_value(); }));
    EXPECT_EQ(rig.recorder->issue(), QStringLiteral("no audio from the input device for three seconds"));
    // Gives a late notice or fallback one more tick to appear before its absence is checked.
    awaitNextTick(rig);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(rig.logText().contains("Fallback"));
    ASSERT_TRUE(rig.recorder->stop());
}

TEST(CaptureWatchdog, PausedTicksCountNoStall)
{
    CaptureRig rig;
    fastWatchdog(rig);
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt));
    rig.recorder->setPaused(true);
    // Six paused ticks are twice the three that would report a stall if they counted.
    ASSERT_TRUE(test::waitUntil([&] { return rig.logText().count(", paused\n") >= 6; }));
    EXPECT_FALSE(rig.logText().contains("no progress"));
    EXPECT_FALSE(rig.recorder->issue());
    ASSERT_TRUE(rig.recorder->stop());
}

// The meter stands at the level of the last block after loud cycles; when nothing more comes, it
// falls to silence instead of standing there: at once when the microphone is unplugged, at the
// watchdog's first look without progress when the input just stops.
struct SilenceCase
{
    const char *name;
    AudioRecorder::WatchdogTiming watchdog;
    // Applied after the loud blocks, to bring about the end of input that the row is named for.
    std::function<void(CaptureRig &)> change;
};

class CaptureMeter : public testing::TestWithParam<SilenceCase>
{
};

TEST_P(CaptureMeter, FallsSilentWhenTheInputDeliversNothingMore)
{
    CaptureRig rig;
    rig.recorder->setWatchdogTiming(GetParam().watchdog);
    ASSERT_FALSE(rig.recorder->start(false, QStringLiteral("usb-mic")));
    // 20 blocks of 480 frames are 0.2 seconds of a tone at 0.3, enough to raise the meter.
    ASSERT_TRUE(rig.backend.feed(rig.mic, 20, 480, CaptureRig::tone));
    // Without this check, a meter that never rose would pass the wait for zero below.
    ASSERT_GT(rig.recorder->level(), 0.2f);
    GetParam().change(rig);
    EXPECT_TRUE(test::waitUntil([&] { return rig.recorder->level() == 0.0f; })) << rig.recorder->level();
    EXPECT_TRUE(rig.recorder->isRecording());
    rig.recorder->stop();
}

// The second row changes nothing, because the input stops simply by no more blocks being fed. Its
// two seconds must outlast the feeding and the level check, or a tick could silence the meter too
// early.
INSTANTIATE_TEST_SUITE_P(Capture, CaptureMeter,
    // The unplugged microphone's watchdog would look only after a minute; the other looks after the
    // loud cycles were measured, then often.
    testing::Values(SilenceCase { "MicrophoneUnplugged", { 60s, 60s },
                        [](CaptureRig &rig) { rig.backend.unplug(rig.mic); } },
        SilenceCase { "InputStopsDelivering", { 2s, 10ms }, [](CaptureRig &) {} }),
    [](const testing::TestParamInfo<SilenceCase> &row) { return std::string(row.param.name); });

// One device change during a running recording and the issue it must raise.
struct ListenerCase
{
    const char *name;
    std::optional<QString> wanted;
    std::function<void(test::FakeCaptureBackend &, std::uint32_t mic)> change;
    // Has to match the recorder's issue exactly and also appear in the log after "Note: ".
    QString issue;
};

class CaptureListeners : public testing::TestWithParam<ListenerCase>
{
};

// Changes the devices under a running recording and expects a report, a recording that goes on,
// and no listener left after stop.
TEST_P(CaptureListeners, ReportWithoutStopping)
{
    const ListenerCase &c = GetParam();
    CaptureRig rig;
    // The row for the changed default refers to its new device by the literal id 2, so adding
    // devices in another order here could point it at the wrong one.
    rig.backend.add({ "usb-2", "Desk Mic", { 1 } });
    ASSERT_FALSE(rig.recorder->start(false, c.wanted));
    c.change(rig.backend, rig.mic);
    ASSERT_TRUE(test::waitUntil([&] { return rig.recorder->issue().has_value(); }));
    EXPECT_EQ(rig.recorder->issue(), c.issue);
    EXPECT_TRUE(rig.recorder->isRecording());
    EXPECT_TRUE(rig.logText().contains("Note: " + c.issue + "\n"));
    ASSERT_TRUE(rig.recorder->stop());
    EXPECT_EQ(rig.backend.listenerCount(), 0);
}

// The rows differ in what was asked for: a microphone chosen by identifier is reported when it
// disconnects, while a recording on the system default reports that the default has moved.
INSTANTIATE_TEST_SUITE_P(Capture, CaptureListeners,
    testing::Values(ListenerCase { "ChosenMicrophoneUnplugged", QStringLiteral("usb-mic"),
                        [](test::FakeCaptureBackend &b, std::uint32_t mic) { b.unplug(mic); },
                        QStringLiteral("Input device USB Mic disconnected during the recording") },
        ListenerCase { "DefaultInputChanged", std::nullopt,
            [](test::FakeCaptureBackend &b, std::uint32_t) { b.setDefaultInput(2); },
            QStringLiteral(
                "Default input device changed during the recording — the recording keeps using the old "
                "one") }),
    [](const testing::TestParamInfo<ListenerCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
