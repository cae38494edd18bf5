#pragma once

#include "platform/audio/CaptureBackend.h"

#include <functional>
#include <map>
#include <mutex>

namespace mirvo::test {

// A sound server in memory: devices, defaults, a system-audio device built on request, and capture
// cycles delivered from a thread of its own, as a real server does. Safe to query from the engine's
// watchdog thread while the test changes it.
class FakeCaptureBackend : public CaptureBackend
{
public:
    struct Device
    {
        QString uid;
        QString name;
        std::vector<int> streams { 1 }; // input channels per stream; empty for an output
        double rate = 48000;
        bool monitor = false;
        int startStatus = 0; // what startCapture answers
    };
    // Sample of stream `s`, channel `c`, frame `k` of cycle `n`.
    using Signal = std::function<float(int s, int c, int k, int n)>;

    // Ids count from 1 in the order devices are added.
    std::uint32_t add(const Device &device);
    // Unplugs a device: it leaves the list and the device and list listeners hear of it.
    void unplug(std::uint32_t device);
    void setDefaultInput(std::optional<std::uint32_t> device);
    // The output whose monitor carries system audio; none for a server without outputs.
    void setDefaultOutput(std::optional<QString> name);
    void setSystemAudioFailure(QString error);
    void setSystemAudioStartStatus(int status);
    void setStartStatus(std::uint32_t device, int status);

    // Delivers `cycles` cycles of `frames` frames to the device being captured and returns once
    // they were handled; false when the device is not being captured.
    bool feed(std::uint32_t device, int cycles, int frames, const Signal &signal);
    // The device being captured now (the newest), 0 when none.
    std::uint32_t capturing() const;
    std::uint32_t systemAudioDevice() const;
    int systemAudioBuilt() const;
    int systemAudioDestroyed() const;
    int listenerCount() const;

    std::vector<std::uint32_t> deviceIDs() override;
    std::optional<QString> uid(std::uint32_t device) override;
    std::optional<QString> name(std::uint32_t device) override;
    bool isMonitor(std::uint32_t device) override;
    std::vector<int> inputStreamChannels(std::uint32_t device) override;
    double nominalSampleRate(std::uint32_t device) override;
    bool isRunning(std::uint32_t device) override;
    std::optional<std::uint32_t> defaultInput() override;
    std::optional<std::uint32_t> defaultOutput() override;
    bool isPlaying(std::uint32_t output) override;
    Aggregate createSystemAudioDevice(std::optional<std::uint32_t> microphone) override;
    void destroySystemAudioDevice(std::uint32_t device) override;
    int startCapture(std::uint32_t device, Render render) override;
    void stopCapture(std::uint32_t device) override;
    std::optional<ListenerToken> addListener(
        std::uint32_t device, Property property, std::function<void()> action) override;
    void removeListener(ListenerToken token) override;

private:
    static constexpr std::uint32_t outputID = 900;
    void notify(std::uint32_t device, Property property);

    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Device> m_devices;
    std::uint32_t m_nextID = 1;
    std::optional<std::uint32_t> m_defaultInput;
    std::optional<QString> m_output = QStringLiteral("Speakers");
    QString m_systemAudioFailure;
    int m_systemAudioStartStatus = 0;
    std::uint32_t m_systemAudio = 0;
    int m_built = 0;
    int m_destroyed = 0;
    std::map<std::uint32_t, Render> m_captures;
    struct Listener
    {
        std::uint32_t device;
        Property property;
        std::function<void()> action;
    };
    std::map<ListenerToken, Listener> m_listeners;
    ListenerToken m_nextToken = 1;
};

} // namespace mirvo::test
