#pragma once

#include "recording/capture/RecorderGain.h"
#include "recording/capture/RecorderLive.h"
#include "recording/capture/RecorderMixer.h"
#include "recording/capture/RecordingLog.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mirvo {

class CaptureBackend;
class RecordingWriter;
class SystemAudioAggregate;

// The capture engine: records one recording at a time into a mono AAC file in the capture folder
// (never the temporary folder, which a restart may empty: the file must outlive a crash), from the
// microphone alone or together with what the computer plays. It chooses the device, tries up to
// three ways to start, mixes every input down on the server's capture thread, keeps live counters
// for the window, pauses without gaps, watches for stalls (falling back once to the microphone
// alone when system audio never delivered anything) and for a vanished or changed input, and
// leaves a line in the recording log for every step. Everything but the mixdown and the watchdog
// runs on the main thread; create it there.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    using Live = RecorderLive;
    using Mixer = RecorderMixer;
    using Gain = RecorderGain;

    // Why a start failed; `description()` is the text for the user.
    struct RecorderError
    {
        enum class Kind { NoInput, NoServer, EngineStart, BothPaths };
        Kind kind = Kind::NoInput;
        QString reason; // for BothPaths the description of the attempt with system audio
        QString second; // for BothPaths the description of the attempt without
        QString description() const;
    };
    // Called on the main thread when the engine changes course during a recording.
    using LiveIssueHandler = std::function<void(const QString &title, const QString &detail)>;
    // When the watchdog looks first and how often after that.
    struct WatchdogTiming
    {
        std::chrono::milliseconds first { 3000 };
        std::chrono::milliseconds every { 1000 };
    };

    explicit AudioRecorder(
        CaptureBackend &backend, RecordingLog &log = RecordingLog::shared(), QObject *parent = nullptr);
    // Ends a running recording and removes its file: a recording to keep is stopped first.
    ~AudioRecorder() override;

    // Starts a recording; none on success, otherwise why nothing runs. An empty uid means the
    // system default input.
    std::optional<RecorderError> start(bool includeSystemAudio, const std::optional<QString> &inputDeviceUID);
    // Stops and hands over the file; none when no recording runs, or its writing failed and it
    // holds no audio (it is then removed). After a failed write the file keeps what was written
    // (`writeFailure` and `issue` say why).
    std::optional<QString> stop();

    // Where recordings are written while they run: "capture" in the program's data folder.
    static QString captureFolder();
    // Why writing the file failed during the last recording; none when it did not.
    const std::optional<QString> &writeFailure() const { return m_writeFailureSeen; }

    std::int64_t frames() const;
    float level() const;
    std::optional<QString> issue() const;
    bool paused() const;
    // Pausing also drops the meter to 0 at once.
    void setPaused(bool paused);
    // All live counters at one moment.
    Live live() const;
    // Recorded seconds, paused time not counted; 0 before a device was measured.
    double elapsedSeconds() const;

    bool systemAudioActive() const { return m_systemAudioActive; }
    const std::optional<QString> &systemAudioIssue() const { return m_systemAudioIssue; }
    bool systemAudioSilent() const { return m_systemAudioSilent; }
    double sampleRate() const { return m_sampleRate; }
    const std::optional<QString> &inputSummary() const { return m_inputSummary; }
    const std::optional<QString> &inputDeviceName() const { return m_inputDeviceName; }
    const std::optional<QString> &inputDeviceIssue() const { return m_inputDeviceIssue; }
    const std::optional<QString> &hardwareSummary() const { return m_hardwareSummary; }
    const std::optional<QString> &tempURL() const { return m_tempURL; }
    bool isRecording() const { return m_writer != nullptr; }

    void setOnLiveIssue(LiveIssueHandler handler) { m_onLiveIssue = std::move(handler); }

signals:
    // On the main thread, at the watchdog's next look after the file failed to take more audio
    // (a second at most once it runs); the recording should be stopped now.
    void writeFailed(const QString &reason);
    // On the main thread: the recording went on into a new file (the microphone alone, after system
    // audio delivered nothing); the first one is gone.
    void fileReplaced(const QString &path);

public:
    // Takes effect at the next start.
    void setWatchdogTiming(WatchdogTiming timing) { m_timing = timing; }

private:
    std::optional<RecorderError> begin(bool systemAudio, const std::optional<QString> &wanted);
    std::optional<RecorderError> abortAttempt(RecorderError error);
    // Stops capture, watchdog and listeners, closes the file and releases the system-audio device;
    // safe to call twice. The file is removed when `discardFile` is set or it could not be
    // completed; false in the latter case.
    bool teardown(bool discardFile);
    void log(const QString &line) { m_log.note(line); }

    // Supervision (AudioRecorderWatch.cpp).
    void startWatchdog();
    void stopWatchdog();
    void checkProgress();
    void fallBackToMicrophoneAfterStall();
    void noteIssue(const QString &text);
    // The meter to 0: the input delivers nothing (any more).
    void dropLevel();
    void watchDevices(const std::optional<QString> &chosen);
    void addListener(std::uint32_t device, int property, std::function<void()> action);
    void removeListeners();

    CaptureBackend &m_backend;
    RecordingLog &m_log;
    mutable RecorderLiveLock m_live;
    std::optional<QString> m_tempURL;
    bool m_systemAudioActive = false;
    std::optional<QString> m_systemAudioIssue;
    LiveIssueHandler m_onLiveIssue;
    bool m_systemAudioSilent = false;
    double m_sampleRate = 0;
    std::optional<QString> m_inputSummary;
    std::optional<QString> m_inputDeviceName;
    std::optional<QString> m_inputDeviceIssue;
    std::optional<QString> m_hardwareSummary;

    std::unique_ptr<RecordingWriter> m_writer;
    QString m_writerPath;
    QString m_writeFailure; // why the last file could not be completed
    std::optional<QString> m_writeFailureSeen;
    std::atomic<bool> m_writeFailureReported { false };
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<SystemAudioAggregate> m_aggregate;
    std::uint32_t m_deviceID = 0; // the device being captured; 0 when none

    // The watchdog thread; the tick's own state is touched only under `m_tickMutex`. The main thread
    // changes the fields a tick reads only while no watchdog runs (before it starts, after it was
    // joined), so ticks never see them change.
    WatchdogTiming m_timing;
    std::thread m_watchdog;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_watchStop = false;
    std::mutex m_tickMutex;
    std::int64_t m_lastSeenFrames = 0;
    int m_stalledTicks = 0;

    std::optional<QString> m_lastWantedUID;
    std::atomic<bool> m_stallFallbackFired { false };
    std::vector<std::uint64_t> m_listeners;
};

} // namespace mirvo
