/*
 * Records a microphone, with system audio if wanted, into an .m4a file. start() makes up to three
 * attempts through begin(), which picks the device, opens the file and starts the capture; the
 * backend then feeds buffers to the mixer, which was given the writer and the shared live values.
 * stop() ends this through teardown() and hands the file's path to the caller. A set m_writer
 * marks a running recording, and the live values are read and changed under their own mutex.
 */
#include "recording/capture/AudioRecorder.h"

#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "platform/audio/CaptureBackend.h"
#include "platform/media/AudioFiles.h"
#include "platform/paths/Paths.h"
#include "recording/capture/AudioInputDevices.h"
#include "recording/capture/RecordingWriter.h"
#include "recording/capture/SystemAudioAggregate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <numeric>
#include <utility>

namespace mirvo {

namespace {

// An empty uid means the same as none: the system default.
std::optional<QString> nonEmpty(const std::optional<QString> &uid)
{
    return uid && !uid->isEmpty() ? uid : std::nullopt;
}

// Microphone, system audio, then the mix. Four decimals keep a faint signal such as 0.0004 apart
// from silence.
QString peaksText(const RecorderLive &live)
{
    return QString::asprintf(
        "%.4f / %.4f (mix %.4f)", double(live.micPeak), double(live.tapPeak), double(live.mixPeak));
}

// Blocks briefly until a device just built publishes its streams; the count is not used further.
int awaitInputChannels(CaptureBackend &backend, std::uint32_t device)
{
    // Eight looks with seven pauses of 25 ms between them, about 175 ms of waiting at worst.
    // Running out is no error here, because begin() checks the channel count itself.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (const int channels = AudioInputDevices::inputChannels(backend, device); channels > 0)
            return channels;
        if (attempt < 7)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 0;
}

// A file that cannot be probed counts as holding no audio, so teardown() removes it after a failed
// write.
bool holdsAudio(const QString &path)
{
    const auto info = AudioFiles::probe(path);
    return info && info->frames > 0;
}

} // namespace

QString AudioRecorder::RecorderError::description() const
{
    switch (kind) {
    case Kind::NoInput:
        return L("No input device found (%@)", reason);
    case Kind::NoServer:
        return L("No sound server answers — is PipeWire or PulseAudio running? (%@)", reason);
    case Kind::EngineStart:
        return L("Recording does not start (%@)", reason);
    case Kind::BothPaths:
        // The one kind that uses `second`: `reason` is the failure with system audio, `second` the
        // failure without it.
        return L(
            "Recording does not start — with system audio: %1$@; without system audio: %2$@", reason, second);
    }
    return reason;
}

AudioRecorder::AudioRecorder(CaptureBackend &backend, RecordingLog &log, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_log(log)
{ }

AudioRecorder::~AudioRecorder()
{
    // A recording still running is discarded together with its file; call stop() first to keep it.
    teardown(true);
}

std::optional<AudioRecorder::RecorderError> AudioRecorder::start(
    bool includeSystemAudio, const std::optional<QString> &inputDeviceUID)
{
    // A second start would pull the running recording's file and device from under it.
    if (m_writer)
        return RecorderError { RecorderError::Kind::EngineStart, L("a recording is already running"), {} };
    const std::optional<QString> uid = nonEmpty(inputDeviceUID);
    m_lastWantedUID = uid;
    m_stallFallbackFired = false;
    log(QStringLiteral("Start requested: system audio %1, selected microphone %2")
            .arg(includeSystemAudio ? QStringLiteral("on") : QStringLiteral("off"),
                uid.value_or(QStringLiteral("system default"))));

    std::optional<QString> first;
    if (includeSystemAudio) {
        // Success here does not promise system audio: when the aggregate cannot be built, begin()
        // carries on with the microphone alone and notes why.
        const auto error = begin(true, uid);
        if (!error)
            return std::nullopt;
        first = error->description();
        log(QStringLiteral("Path 1 (with system audio) failed: ") + *first);
        teardown(true);
    }
    const auto noPathOne = [&] {
        // Must run after the successful begin(), which clears the issue and, without system audio,
        // sets it to "turned off in Settings". Set earlier, the real reason would be lost.
        if (first)
            m_systemAudioIssue = L("did not start with system audio (%@), recorded without it", *first);
    };
    const auto second = begin(false, uid);
    if (!second) {
        noPathOne();
        return std::nullopt;
    }
    const QString secondText = second->description();
    log(QStringLiteral("Path 2 (mic only) failed: ") + secondText);
    teardown(true);
    // Without a chosen microphone the second attempt already used the system default, so a third
    // would only repeat it.
    if (uid) {
        const auto third = begin(false, std::nullopt);
        if (!third) {
            // Set after begin() for the same reason: each attempt starts by clearing this note.
            m_inputDeviceIssue = L("selected microphone rejected (%@), using the system default", secondText);
            noPathOne();
            return std::nullopt;
        }
        log(QStringLiteral("Path 3 (system default) failed: ") + third->description());
        teardown(true);
    }
    // The caller learns of the attempts with the wanted microphone; the failure of the third
    // attempt appears in the log only.
    if (first)
        return RecorderError { RecorderError::Kind::BothPaths, *first, secondText };
    return second;
}

// Takes down the aggregate and passes the error through, so that a failing branch of begin() can
// clean up and return in one statement.
std::optional<AudioRecorder::RecorderError> AudioRecorder::abortAttempt(RecorderError error)
{
    if (m_aggregate)
        m_aggregate->destroy();
    m_aggregate.reset();
    return error;
}

// One attempt with one choice of device. The writer, the mixer and the device id stay in local
// variables until the capture runs, so a failed attempt never looks like a running recording to
// start() or stop().
std::optional<AudioRecorder::RecorderError> AudioRecorder::begin(
    bool systemAudio, const std::optional<QString> &wanted)
{
    m_systemAudioActive = false;
    m_systemAudioIssue.reset();
    m_systemAudioSilent = false;
    {
        std::lock_guard lock(m_live.mutex);
        // Replaces the values as a whole, so nothing from an earlier attempt or recording shows up
        // in this one.
        m_live.live = Live();
    }
    m_sampleRate = 0;
    m_inputSummary.reset();
    m_inputDeviceName.reset();
    m_inputDeviceIssue.reset();
    m_hardwareSummary.reset();

    const auto resolved = AudioInputDevices::resolve(m_backend, wanted);
    if (resolved)
        m_inputDeviceName = resolved->name;
    std::optional<QString> chosen = wanted;
    // resolve() answers with the default when the wanted device is not available, so a different
    // uid is the sign of a fallback. Clearing `chosen` makes all later steps follow the default
    // too, instead of looking for the absent device again.
    if (wanted && (!resolved || resolved->uid != *wanted)) {
        m_inputDeviceIssue = L("selected microphone not available, using the system default");
        chosen.reset();
    }
    m_hardwareSummary = AudioInputDevices::hardwareSummary(m_backend, chosen);
    const QString resolvedText = resolved ? QStringLiteral("%1 [%2]").arg(resolved->name, resolved->uid)
                                          : QStringLiteral("nothing [no UID]");
    QString choice = QStringLiteral("Device choice: wanted %1, resolved %2, settled on %3")
                         .arg(wanted.value_or(QStringLiteral("system default")), resolvedText,
                             chosen.value_or(QStringLiteral("system default")));
    if (m_inputDeviceIssue)
        choice += QStringLiteral(" — ") + *m_inputDeviceIssue;
    log(choice);
    log(QStringLiteral("Hardware says: ") + m_hardwareSummary.value_or(QStringLiteral("no information")));

    std::uint32_t device = 0;
    if (!systemAudio) {
        m_systemAudioIssue = L("turned off in Settings");
    } else {
        auto built = SystemAudioAggregate::build(m_backend, m_log, chosen);
        // Not a failure of the attempt: the reason is kept for the user, and the microphone-only
        // branch below takes over.
        if (!built.aggregate) {
            m_systemAudioIssue = built.error;
            log(QStringLiteral("Aggregate failed: ") + built.error);
        } else {
            m_aggregate = std::move(built.aggregate);
            device = m_aggregate->deviceID();
            m_systemAudioActive = true;
            awaitInputChannels(m_backend, device);
            log(QStringLiteral("Aggregate built, device %1").arg(device));
        }
    }

    if (!m_systemAudioActive) {
        if (m_systemAudioIssue)
            log(QStringLiteral("System audio not running: ") + *m_systemAudioIssue);
        // Only the clean-up is wanted here; the returned error is dropped.
        abortAttempt({});
        QString reason;
        std::optional<std::uint32_t> found;
        if (chosen) {
            // The id is looked up at this point because the device may have gone since it was
            // resolved above.
            found = AudioInputDevices::deviceID(m_backend, *chosen);
            reason = L("UID %@", *chosen);
        } else {
            if (const auto fallback = AudioInputDevices::systemDefault(m_backend))
                found = AudioInputDevices::deviceID(m_backend, fallback->uid);
            reason = L("no standard input device");
        }
        if (!found) {
            // Without a server there are no devices: that is the reason, not a missing microphone.
            if (const std::optional<QString> server = m_backend.serverProblem()) {
                log(QStringLiteral("Aborting: no sound server (%1)").arg(*server));
                return RecorderError { RecorderError::Kind::NoServer, *server, {} };
            }
            log(QStringLiteral("Aborting: no input device (%1)").arg(reason));
            return RecorderError { RecorderError::Kind::NoInput, reason, {} };
        }
        device = *found;
        log(QStringLiteral("Microphone only, device %1").arg(device));
    }

    const std::vector<int> streams = m_backend.inputStreamChannels(device);
    const int total = std::accumulate(streams.begin(), streams.end(), 0);
    const double rate = m_backend.nominalSampleRate(device);
    QStringList list;
    for (const int channels : streams)
        list << QString::number(channels);
    log(QStringLiteral("Input streams: [%1] — %2 channels total at %3 Hz")
            .arg(list.join(QStringLiteral(", ")))
            .arg(total)
            .arg(qint64(rate)));
    // Written as !(rate > 0) so that a rate that is not a number is refused as well.
    if (total < 1 || !(rate > 0)) {
        const QString reason = m_systemAudioActive
            ? L("aggregate device reports %1$lld channels at %2$lld Hz", qint64(total), qint64(rate))
            : L("Microphone connected and granted access?");
        log(QStringLiteral("Aborting: ") + reason);
        return abortAttempt({ RecorderError::Kind::NoInput, reason, {} });
    }

    // The aggregate's last stream is taken as the system audio and everything before it as
    // microphone. Streams of 1 and 2 channels give 2 for system audio and 1 for the microphone;
    // without an aggregate all channels are the microphone's. A change to the stream order in the
    // aggregate has to be matched here.
    const int tapChannels = m_systemAudioActive && !streams.empty() ? streams.back() : 0;
    const int micChannels = total - tapChannels;
    m_sampleRate = rate;
    QString summary = m_inputDeviceName ? *m_inputDeviceName + QStringLiteral(", ") : QString();
    summary += Lcount(total, "%1$lld channel, %2$lld Hz", "%1$lld channels, %2$lld Hz", qint64(rate));
    if (m_systemAudioActive)
        summary += L(" (mic %1$lld, system audio %2$lld)", qint64(micChannels), qint64(tapChannels));
    m_inputSummary = summary;
    log(QStringLiteral("Split: microphone %1 channels, system audio %2 channels")
            .arg(micChannels)
            .arg(tapChannels));

    const QString path = captureFolder() + QStringLiteral("/mirvo-aufnahme-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    QString fileError;
    QDir().mkpath(captureFolder());
    m_writeFailureSeen.reset();
    m_writeFailureReported = false;
    auto writer = RecordingWriter::create(path, int(rate), &fileError);
    if (!writer) {
        log(QStringLiteral("Aborting: could not create file — ") + fileError);
        return abortAttempt(
            { RecorderError::Kind::EngineStart, L("could not create file — %@", fileError), {} });
    }
    auto mixer = std::make_unique<Mixer>(*writer, m_live, m_systemAudioActive);
    // The callback keeps this plain pointer. Moving the unique_ptr into m_mixer later leaves the
    // object where it is, so the pointer holds until teardown() resets the mixer.
    Mixer *render = mixer.get();
    const int status = m_backend.startCapture(
        device, [render](std::span<const CaptureBackend::Buffer> buffers) { render->render(buffers); });
    log(QStringLiteral("Capture start: status %1").arg(status));
    if (status != 0) {
        // The file exists already: a failed attempt leaves none behind.
        writer->finish();
        QFile::remove(path);
        QStringList detail;
        if (m_inputSummary)
            detail << *m_inputSummary;
        if (m_hardwareSummary)
            detail << *m_hardwareSummary;
        return abortAttempt({ RecorderError::Kind::EngineStart,
            L("device does not start (status %1$lld) — %2$@", qint64(status),
                detail.join(QStringLiteral(" / "))),
            {} });
    }

    if (m_aggregate)
        m_aggregate->noteState(QStringLiteral("right after start"));
    // From here on the recording counts as running: start() refuses a second one, and stop() has
    // something to end.
    m_writer = std::move(writer);
    m_writerPath = path;
    m_mixer = std::move(mixer);
    m_deviceID = device;
    m_tempURL = path;
    watchDevices(chosen);
    startWatchdog();
    log(QStringLiteral("Recording running: ") + m_inputSummary.value_or(QString()));
    return std::nullopt;
}

std::optional<QString> AudioRecorder::stop()
{
    // With nothing running there is no file to hand over, and repeated calls do no harm.
    if (!m_writer)
        return std::nullopt;
    const bool hadSystemAudio = m_systemAudioActive;
    // Peaks and callback count are taken before the teardown, the frames afterwards, so that the
    // reported length includes what was rendered up to the actual stop.
    const Live before = live();
    const bool complete = teardown(false);
    // Exactly zero is meant: a single faint sample makes the peak larger and counts as system
    // audio that arrived.
    if (hadSystemAudio && before.tapPeak == 0.0f) {
        m_systemAudioActive = false;
        m_systemAudioSilent = true;
        m_systemAudioIssue = L("no system audio arrived — the channel was silent for the whole recording. "
                               "If audio was playing, it went to another output than the default one.");
    }
    if (!complete) {
        noteIssue(m_writeFailure);
        m_writeFailureSeen = m_writeFailure;
        // After a failed write teardown() has deleted a file without audio, and the caller must
        // not get its path. A file that still holds audio is returned despite the failure.
        if (!QFileInfo::exists(*m_tempURL))
            m_tempURL.reset();
    }
    QString fileText = QStringLiteral("no file");
    if (m_tempURL) {
        const QFileInfo info(*m_tempURL);
        if (info.exists())
            fileText = QStringLiteral("%1 bytes").arg(info.size());
    }
    const Live after = live();
    // 480000 frames at 48000 Hz are 10.0 s; without a known rate the length is reported as 0.
    const double seconds = m_sampleRate > 0 ? double(after.frames) / m_sampleRate : 0;
    QString line = QStringLiteral("Stopped after %1 s: %2 frames, %3 callbacks, peaks mic/system %4, file %5")
                       .arg(QString::asprintf("%.1f", seconds))
                       .arg(after.frames)
                       .arg(before.callbacks)
                       .arg(peaksText(before), fileText);
    if (after.issue)
        line += QStringLiteral(", note: ") + *after.issue;
    m_log.finish(line);
    // Hands the path over and forgets it, so the file is the caller's from now on.
    return std::exchange(m_tempURL, std::nullopt);
}

// Can be called in any state, also twice or after a half-finished attempt, since each part is
// checked before it is taken down. False means that finishing the file failed; with no writer the
// answer is true.
bool AudioRecorder::teardown(bool discardFile)
{
    // Has to come first: the capture callback uses the mixer that is destroyed below. Zero stands
    // for no running capture.
    if (m_deviceID != 0)
        m_backend.stopCapture(m_deviceID);
    m_deviceID = 0;
    stopWatchdog();
    removeListeners();
    // The capture has stopped: nothing renders into the mixer or pushes into the writer any more.
    m_mixer.reset();
    bool complete = true;
    if (m_writer) {
        complete = m_writer->finish();
        // The reason must be fetched before the writer is destroyed; stop() reports it.
        if (!complete)
            m_writeFailure = m_writer->failure();
        m_writer.reset();
        // A file whose writing failed keeps the audio it holds; one without any goes.
        if (discardFile || (!complete && !holdsAudio(m_writerPath)))
            QFile::remove(m_writerPath);
        m_writerPath.clear();
    }
    // The aggregate goes last, once the capture that read from it has stopped.
    if (m_aggregate)
        m_aggregate->destroy();
    m_aggregate.reset();
    return complete;
}

QString AudioRecorder::captureFolder()
{
    return platform::Paths::dataHome() + QStringLiteral("/mirvo/capture");
}

std::int64_t AudioRecorder::frames() const
{
    std::lock_guard lock(m_live.mutex);
    return m_live.live.frames;
}

float AudioRecorder::level() const
{
    std::lock_guard lock(m_live.mutex);
    return m_live.live.level;
}

std::optional<QString> AudioRecorder::issue() const
{
    // The text is copied while the lock is held, so the caller's value stays intact when the issue
    // is replaced.
    std::lock_guard lock(m_live.mutex);
    return m_live.live.issue;
}

bool AudioRecorder::paused() const
{
    std::lock_guard lock(m_live.mutex);
    return m_live.live.paused;
}

void AudioRecorder::setPaused(bool paused)
{
    std::lock_guard lock(m_live.mutex);
    m_live.live.paused = paused;
    // Without this, level() would go on giving the last value from before the pause. Resuming
    // leaves the level alone until it is next written.
    if (paused)
        m_live.live.level = 0;
}

AudioRecorder::Live AudioRecorder::live() const
{
    // One copy under one lock, so the fields belong to the same moment; separate calls to frames()
    // and level() may straddle an update.
    std::lock_guard lock(m_live.mutex);
    return m_live.live;
}

double AudioRecorder::elapsedSeconds() const
{
    // Counted from recorded frames, not from a clock: 96000 frames at 48000 Hz are 2 s. The rate
    // outlives stop(), so the final length can still be read until the next attempt resets it.
    return m_sampleRate > 0 ? double(frames()) / m_sampleRate : 0;
}

} // namespace mirvo
