/*
 * Combines the default output's sound and, when one is found, a microphone into one capture
 * device, and reports on that device in the recording log. `build` resolves the devices and logs
 * the choice before it asks the backend for anything, so an early return has nothing to release.
 * From then on the object owns the device id until `destroy`, which the destructor also calls. An
 * id of 0 means there is no device, and the reporting methods check for it before they ask the
 * backend. Backend and log are held by reference, so both must outlive the object.
 */
#include "recording/capture/SystemAudioAggregate.h"

#include "core/i18n/Localization.h"
#include "platform/audio/CaptureBackend.h"
#include "recording/capture/AudioInputDevices.h"
#include "recording/capture/RecordingLog.h"

#include <QStringList>

namespace mirvo {

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The uid of the default output or input; the error text for the user otherwise.
std::optional<QString> defaultDeviceUID(CaptureBackend &backend, bool output, QString *error)
{
    const QString kind = output ? L("output device") : L("microphone");
    const auto id = output ? backend.defaultOutput() : backend.defaultInput();
    // An id of 0 counts as no default device, just like an empty optional.
    if (!id || *id == 0) {
        *error = L("No standard %@ found", kind);
        return std::nullopt;
    }
    const auto uid = backend.uid(*id);
    if (!uid || uid->isEmpty()) {
        *error = L("Could not read the %@'s identifier", kind);
        return std::nullopt;
    }
    return uid;
}

} // namespace

SystemAudioAggregate::SystemAudioAggregate(CaptureBackend &backend, RecordingLog &log)
    : m_backend(backend)
    , m_log(log)
{ }

SystemAudioAggregate::~SystemAudioAggregate()
{
    destroy();
}

SystemAudioAggregate::Built SystemAudioAggregate::build(
    CaptureBackend &backend, RecordingLog &log, const std::optional<QString> &inputUID)
{
    std::unique_ptr<SystemAudioAggregate> self(new SystemAudioAggregate(backend, log));
    QString error;
    const auto output = defaultDeviceUID(backend, true, &error);
    if (!output)
        return { nullptr, error };
    self->m_outputUID = *output;
    // The helper returns only the uid, so the id is asked for separately. If the default output is
    // gone by now, 0 is kept and `noteState` reports it as not playing.
    self->m_outputID = backend.defaultOutput().value_or(0);
    if (inputUID && !inputUID->isEmpty()) {
        self->m_inputUID = inputUID;
    } else {
        // Unlike the output, the microphone is optional: the error text is dropped and m_inputUID
        // stays empty.
        QString ignored;
        self->m_inputUID = defaultDeviceUID(backend, false, &ignored);
    }
    self->m_clockUID = self->m_inputUID.value_or(self->m_outputUID);

    // Both values go in through one `arg` call, so a "%1" inside a device name is not taken for a
    // placeholder.
    const QString microphone = self->m_inputUID
        ? QStringLiteral("%1 [%2]").arg(self->deviceText(*self->m_inputUID), *self->m_inputUID)
        : QStringLiteral("none");
    log.note(QStringLiteral("Aggregate build: clock %1 [%2], microphone %3, sub-devices 1")
                 .arg(self->deviceText(self->m_clockUID), self->m_clockUID, microphone));

    // Stays empty for a uid that is not in the device list; the backend is then asked for a device
    // without a microphone.
    std::optional<std::uint32_t> microphoneID;
    if (self->m_inputUID)
        microphoneID = AudioInputDevices::deviceID(backend, *self->m_inputUID);
    const CaptureBackend::Aggregate created = backend.createSystemAudioDevice(microphoneID);
    // `self` still has the device id 0 here, so its destructor releases nothing on this path.
    if (created.device == 0) {
        const QString why = created.error.isEmpty() ? QStringLiteral("?") : created.error;
        return { nullptr, L("System audio device failed (%@)", why) };
    }
    self->m_deviceID = created.device;
    return { std::move(self), QString() };
}

QString SystemAudioAggregate::deviceText(const QString &uid) const
{
    // Wrapping m_outputID gives both branches the same optional type; a stored 0 falls through to
    // the lookup.
    const auto id = uid == m_outputUID && m_outputID ? std::optional(m_outputID)
                                                     : AudioInputDevices::deviceID(m_backend, uid);
    if (!id)
        return QStringLiteral("not in the device list");
    const auto name = m_backend.name(*id);
    return name && !name->isEmpty() ? *name : QStringLiteral("unnamed");
}

QString SystemAudioAggregate::streamFormatText() const
{
    if (m_deviceID == 0)
        return QStringLiteral("no tap");
    const std::vector<int> streams = m_backend.inputStreamChannels(m_deviceID);
    if (streams.empty())
        return QStringLiteral("not readable");
    // The system audio is the last stream, after the microphone's: streams of 1 and 2 channels at
    // 48000 Hz give "2 channels at 48000 Hz".
    return QStringLiteral("%1 channels at %2 Hz")
        .arg(streams.back())
        .arg(qint64(m_backend.nominalSampleRate(m_deviceID)));
}

void SystemAudioAggregate::noteState(const QString &label)
{
    const bool running = m_deviceID != 0 && m_backend.isRunning(m_deviceID);
    m_log.note(QStringLiteral("State %1: aggregate running %2, tap format %3")
                   .arg(label, yesNo(running), streamFormatText()));
    QStringList parts;
    if (m_inputUID) {
        // Looked up afresh on each call, so a microphone unplugged since the build shows as not in
        // the device list and not running.
        const auto id = AudioInputDevices::deviceID(m_backend, *m_inputUID);
        parts << QStringLiteral("Microphone %1 running %2")
                     .arg(deviceText(*m_inputUID), yesNo(id && m_backend.isRunning(*id)));
    }
    parts << QStringLiteral("Output %1, currently playing %2")
                 .arg(deviceText(m_outputUID), yesNo(m_outputID && m_backend.isPlaying(m_outputID)));
    m_log.note(QStringLiteral("State %1: %2").arg(label, parts.join(QStringLiteral(", "))));
}

void SystemAudioAggregate::destroy()
{
    if (m_deviceID != 0)
        m_backend.destroySystemAudioDevice(m_deviceID);
    // Clearing the id keeps the destructor from releasing the same device again after an explicit
    // call.
    m_deviceID = 0;
}

} // namespace mirvo
