// The supervision of a running recording: the watchdog, the stall fallback and the device listeners.
#include "core/i18n/Localization.h"
#include "platform/audio/CaptureBackend.h"
#include "recording/capture/AudioInputDevices.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/capture/RecordingWriter.h"
#include "recording/capture/SystemAudioAggregate.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>

namespace mirvo {

void AudioRecorder::startWatchdog()
{
    {
        std::lock_guard tick(m_tickMutex);
        m_lastSeenFrames = 0;
        m_stalledTicks = 0;
    }
    {
        std::lock_guard lock(m_watchMutex);
        m_watchStop = false;
    }
    const WatchdogTiming timing = m_timing;
    m_watchdog = std::thread([this, timing] {
        auto next = std::chrono::steady_clock::now() + timing.first;
        std::unique_lock lock(m_watchMutex);
        while (!m_watchWake.wait_until(lock, next, [this] { return m_watchStop; })) {
            lock.unlock();
            checkProgress();
            lock.lock();
            next += timing.every;
        }
    });
}

void AudioRecorder::stopWatchdog()
{
    if (!m_watchdog.joinable())
        return;
    {
        std::lock_guard lock(m_watchMutex);
        m_watchStop = true;
    }
    m_watchWake.notify_all();
    // A tick already running finishes first; it never waits for the main thread.
    m_watchdog.join();
}

void AudioRecorder::checkProgress()
{
    std::lock_guard tick(m_tickMutex);
    const Live now = live();
    // The writer exists for as long as the watchdog runs. A file that takes no more audio ends the
    // recording; it is no stall of the input and not said as one.
    if (m_writer && m_writer->failed()) {
        if (!m_writeFailureReported.exchange(true)) {
            const QString reason = m_writer->failure();
            QMetaObject::invokeMethod(
                this, [this, reason] { emit writeFailed(reason); }, Qt::QueuedConnection);
        }
        return;
    }
    if (now.paused) {
        m_lastSeenFrames = now.frames;
        m_stalledTicks = 0;
    } else if (now.frames == m_lastSeenFrames) {
        // The meter shows the input as it is now: nothing came for a second, so it is silent, not
        // as loud as the last block was.
        dropLevel();
        if (++m_stalledTicks == 3) {
            noteIssue(L("no audio from the input device for three seconds"));
            if (m_aggregate)
                m_aggregate->noteState(QStringLiteral("after three seconds of stall"));
            if (now.callbacks == 0 && m_systemAudioActive && !m_stallFallbackFired.exchange(true)) {
                // Queued to the main thread; dropped when the engine is gone by then.
                QMetaObject::invokeMethod(
                    this, [this] { fallBackToMicrophoneAfterStall(); }, Qt::QueuedConnection);
            }
        }
    } else {
        m_stalledTicks = 0;
        m_lastSeenFrames = now.frames;
    }
    QString line = QStringLiteral("Tick: %1 frames, %2 callbacks, peaks mic/system %3, device running: %4")
                       .arg(now.frames)
                       .arg(now.callbacks)
                       .arg(QString::asprintf("%.4f / %.4f (mix %.4f)", double(now.micPeak),
                                double(now.tapPeak), double(now.mixPeak)),
                           m_deviceID != 0 && m_backend.isRunning(m_deviceID) ? QStringLiteral("yes")
                                                                              : QStringLiteral("no"));
    if (now.paused)
        line += QStringLiteral(", paused");
    if (m_stalledTicks >= 1)
        line += QStringLiteral(", %1x with no progress").arg(m_stalledTicks);
    log(line);
}

void AudioRecorder::fallBackToMicrophoneAfterStall()
{
    if (!m_writer)
        return;
    const Live now = live();
    if (now.frames != 0 || now.callbacks != 0)
        return;
    log(QStringLiteral("Fallback: device delivered nothing since start — retrying with microphone only"));
    const std::optional<QString> wanted = m_lastWantedUID;
    // The empty file of the stalled attempt goes with it.
    teardown(true);
    m_tempURL.reset();
    const auto error = begin(false, wanted);
    if (!error) {
        if (m_tempURL)
            emit fileReplaced(*m_tempURL);
        m_systemAudioIssue
            = L("System audio recording did not start (0 callbacks) — recording the microphone only");
        noteIssue(L("System audio did not start — recording has microphone only"));
        if (m_onLiveIssue) {
            m_onLiveIssue(L("Recording continues without system audio"),
                L("The system audio device delivered nothing. Recording switched to the microphone alone — "
                  "the other side of a call will be missing."));
        }
        return;
    }
    const QString description = error->description();
    log(QStringLiteral("Fallback failed: ") + description);
    teardown(true);
    m_systemAudioIssue
        = L("Recording aborted: device did not start, and the microphone fallback failed (%@)", description);
    if (m_onLiveIssue)
        m_onLiveIssue(L("Recording stopped"), L("No audio device could be started (%@).", description));
}

void AudioRecorder::dropLevel()
{
    std::lock_guard lock(m_live.mutex);
    m_live.live.level = 0;
}

void AudioRecorder::noteIssue(const QString &text)
{
    log(QStringLiteral("Note: ") + text);
    m_live.noteIssue(text);
}

void AudioRecorder::watchDevices(const std::optional<QString> &chosen)
{
    std::optional<QString> watched = chosen;
    if (!watched) {
        if (const auto fallback = AudioInputDevices::systemDefault(m_backend))
            watched = fallback->uid;
    }
    const QPointer<AudioRecorder> self(this);
    if (watched) {
        if (const auto device = AudioInputDevices::deviceID(m_backend, *watched)) {
            const QString uid = *watched;
            const QString name = m_inputDeviceName.value_or(uid);
            addListener(*device, int(CaptureBackend::Property::DeviceAlive), [self, uid, name] {
                if (self && !AudioInputDevices::deviceID(self->m_backend, uid)) {
                    // Nothing more comes from it: the meter falls silent at once.
                    self->dropLevel();
                    self->noteIssue(L("Input device %@ disconnected during the recording", name));
                }
            });
        }
    }
    if (!chosen) {
        addListener(0, int(CaptureBackend::Property::DefaultInput), [self] {
            if (self) {
                self->noteIssue(L("Default input device changed during the recording — the recording keeps "
                                  "using the old one"));
            }
        });
    }
}

void AudioRecorder::addListener(std::uint32_t device, int property, std::function<void()> action)
{
    // A listener that cannot be installed is ignored: the recording goes on unwatched.
    if (const auto token
        = m_backend.addListener(device, CaptureBackend::Property(property), std::move(action)))
        m_listeners.push_back(*token);
}

void AudioRecorder::removeListeners()
{
    for (const auto token : m_listeners)
        m_backend.removeListener(token);
    m_listeners.clear();
}

} // namespace mirvo
