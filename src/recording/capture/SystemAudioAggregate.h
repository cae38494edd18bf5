#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace mirvo {

class CaptureBackend;
class RecordingLog;

// The one capture device of a system-audio recording: the microphone's streams followed by one
// stream with what the default output plays (the Linux form of a process tap wrapped in a private
// aggregate device; the server builds it from the output's monitor). One per recording attempt,
// owned by the engine, which must `destroy` it: dropping the object alone frees it too, but the
// engine releases server objects explicitly and in order.
//
// No silencer is needed here: recording an output's monitor keeps that output running, so the
// system-audio stream delivers silence when nothing plays instead of stopping.
class SystemAudioAggregate
{
public:
    // The name the server gives the device; never offered as a microphone.
    static constexpr const char *deviceName = "Mirvo-Aufnahme";

    struct Built
    {
        std::unique_ptr<SystemAudioAggregate> aggregate;
        QString error; // for the user, when `aggregate` is none
    };
    // Builds the device around the microphone with `inputUID`, else the default input, else no
    // microphone at all (the device then has the system-audio stream alone). On failure nothing is
    // left on the server.
    static Built build(CaptureBackend &backend, RecordingLog &log, const std::optional<QString> &inputUID);

    ~SystemAudioAggregate();
    SystemAudioAggregate(const SystemAudioAggregate &) = delete;
    SystemAudioAggregate &operator=(const SystemAudioAggregate &) = delete;

    // The device to capture; 0 once destroyed.
    std::uint32_t deviceID() const { return m_deviceID; }
    // Two diagnostic lines about the device, the microphone and the output; also from the watchdog.
    void noteState(const QString &label);
    // Releases the device on the server; a second call does nothing.
    void destroy();

private:
    SystemAudioAggregate(CaptureBackend &backend, RecordingLog &log);
    QString deviceText(const QString &uid) const;
    QString streamFormatText() const;

    CaptureBackend &m_backend;
    RecordingLog &m_log;
    std::uint32_t m_deviceID = 0;
    QString m_outputUID;
    std::uint32_t m_outputID = 0; // outputs are not among the capture devices: kept from the build
    std::optional<QString> m_inputUID;
    QString m_clockUID;
};

} // namespace mirvo
