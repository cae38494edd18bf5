#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mirvo {

class CaptureBackend;

// Which microphones the sound server has, asked afresh on every call (nothing is cached). Devices
// are known by their uid, which is what the configuration stores as the wanted input.
namespace AudioInputDevices {

struct Device
{
    QString uid;
    QString name;
    bool operator==(const Device &) const = default;
};

// Every input that can serve as a microphone: not a monitor, at least one input channel, a uid and
// a name, and not our own system-audio device; sorted by name as a file browser sorts (digits as
// numbers), devices of equal names in the server's order.
std::vector<Device> available(CaptureBackend &backend);
// The server's default input; none when there is none (a monitor as default counts as none).
std::optional<Device> systemDefault(CaptureBackend &backend);
// The available device with this uid; the system default when the uid is absent, empty or not
// available; none without a default either.
std::optional<Device> resolve(CaptureBackend &backend, const std::optional<QString> &uid);
// The device that has this uid now, an input or not.
std::optional<std::uint32_t> deviceID(CaptureBackend &backend, const QString &uid);
// Total input channels of a device.
int inputChannels(CaptureBackend &backend, std::uint32_t device);
// "Hardware: 2 Kanäle, 48000 Hz" ("1 Kanal" for one) for the device with the uid, else for the default input;
// none without either. Not translated: it is a diagnostic shown the same in every language.
std::optional<QString> hardwareSummary(CaptureBackend &backend, const std::optional<QString> &uid);

} // namespace AudioInputDevices
} // namespace mirvo
