#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace mirvo {

// The sound server as the capture engine sees it: devices with numeric ids that can be asked for
// their identifier, name, channels and rate; a default input and output; a "system audio" device
// that delivers the microphone and what the computer plays side by side; capture of a device with
// one call per cycle on the server's real-time thread; and change notices. The PulseAudio backend
// is the real one; tests put a stand-in in its place to feed the engine synthetic cycles.
//
// Ids are never 0; 0 means "no device". Every call but the render callback comes from the main
// thread or the engine's watchdog thread and may block briefly on the server.
class CaptureBackend
{
public:
    virtual ~CaptureBackend() = default;

    // One input stream of a capture cycle: interleaved 32-bit float samples. `bytes` is the size of
    // the data, so the stream holds bytes / 4 / channels frames.
    struct Buffer
    {
        int channels = 0;
        std::size_t bytes = 0;
        const float *data = nullptr;
    };
    // Called once per capture cycle with every input stream of the device in stream order; for the
    // system-audio device the last stream is what the computer plays. Runs on the server's
    // real-time thread: it must not block, allocate or take a lock that the main thread holds long.
    using Render = std::function<void(std::span<const Buffer> streams)>;

    // What a change notice is about.
    enum class Property {
        Devices, // the list of devices changed (system object)
        DefaultInput, // the default input changed (system object)
        DeviceAlive, // a device came or went (on that device)
    };
    using ListenerToken = std::uint64_t;

    // --- The server ---
    // Why the sound server cannot be reached (none runs, its socket refuses), in the server
    // library's words; none while it answers, and for a backend that cannot tell.
    virtual std::optional<QString> serverProblem() { return std::nullopt; }

    // --- Devices ---
    // Every device the server has that can capture: inputs and the monitors of outputs. A monitor
    // is never offered as a microphone (see `isMonitor`).
    virtual std::vector<std::uint32_t> deviceIDs() = 0;
    virtual std::optional<QString> uid(std::uint32_t device) = 0;
    virtual std::optional<QString> name(std::uint32_t device) = 0;
    virtual bool isMonitor(std::uint32_t device) = 0;
    // Channel count of each input stream, in stream order; empty for an unknown device.
    virtual std::vector<int> inputStreamChannels(std::uint32_t device) = 0;
    // The device's nominal sample rate in Hz; 0 when it cannot be read.
    virtual double nominalSampleRate(std::uint32_t device) = 0;
    // Whether the device is capturing for anyone right now.
    virtual bool isRunning(std::uint32_t device) = 0;
    // The server's default input; none when there is none or when the default is a monitor.
    virtual std::optional<std::uint32_t> defaultInput() = 0;
    // The default output (sink); its id names the output, whose monitor carries system audio.
    virtual std::optional<std::uint32_t> defaultOutput() = 0;
    // Whether anything plays into the output right now.
    virtual bool isPlaying(std::uint32_t output) = 0;

    // --- System audio ---
    // Builds the device that delivers the microphone's streams followed by one stream with what the
    // default output plays (the Linux form of a process tap wrapped in an aggregate device).
    // `microphone` none means no microphone: the device then has the system-audio stream alone.
    // On failure the message says why and nothing is left behind.
    struct Aggregate
    {
        std::uint32_t device = 0;
        QString error;
    };
    virtual Aggregate createSystemAudioDevice(std::optional<std::uint32_t> microphone) = 0;
    // Releases what `createSystemAudioDevice` built; safe to call twice.
    virtual void destroySystemAudioDevice(std::uint32_t device) = 0;

    // --- Capture ---
    // Starts capturing the device; `render` is called for every cycle until `stopCapture` returns.
    // 0 on success, otherwise a status for the log and the error text.
    virtual int startCapture(std::uint32_t device, Render render) = 0;
    // After it returns, `render` is never called again for this device.
    virtual void stopCapture(std::uint32_t device) = 0;

    // --- Change notices ---
    // `action` runs on the main thread (delivered through the Qt event loop) after the property of
    // the device changed; `device` 0 means the server as a whole. None when it cannot be installed.
    virtual std::optional<ListenerToken> addListener(
        std::uint32_t device, Property property, std::function<void()> action)
        = 0;
    virtual void removeListener(ListenerToken token) = 0;
};

} // namespace mirvo
