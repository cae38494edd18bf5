/*
 * Plays a sound server for tests out of maps in memory: devices by id, captures by device id,
 * listeners by token. A test shapes this state through the setters, then calls feed to push
 * samples into the render callback that startCapture stored. One non-recursive mutex guards the
 * state. No method holds it while calling notify or a render callback, so a callback may query the
 * backend without deadlock.
 */
#include "FakeCaptureBackend.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

namespace mirvo::test {

std::uint32_t FakeCaptureBackend::add(const Device &device)
{
    std::lock_guard lock(m_mutex);
    // The id returned is the key used here. m_nextID only counts up, so a later device doesn't
    // take over the id of an unplugged one.
    m_devices[m_nextID] = device;
    return m_nextID++;
}

void FakeCaptureBackend::unplug(std::uint32_t device)
{
    {
        // This scope must end before the notices, because notify locks the same mutex. The capture
        // goes with the device, so a later feed returns false.
        std::lock_guard lock(m_mutex);
        m_devices.erase(device);
        m_captures.erase(device);
    }
    notify(device, Property::DeviceAlive);
    // Id 0 stands for the server as a whole; device ids start at 1, so the two can't clash.
    notify(0, Property::Devices);
}

void FakeCaptureBackend::setDefaultInput(std::optional<std::uint32_t> device)
{
    {
        std::lock_guard lock(m_mutex);
        m_defaultInput = device;
    }
    notify(0, Property::DefaultInput);
}

void FakeCaptureBackend::setDefaultOutput(std::optional<QString> name)
{
    std::lock_guard lock(m_mutex);
    m_output = std::move(name);
}

void FakeCaptureBackend::setSystemAudioFailure(QString error)
{
    std::lock_guard lock(m_mutex);
    m_systemAudioFailure = std::move(error);
}

void FakeCaptureBackend::setSystemAudioStartStatus(int status)
{
    std::lock_guard lock(m_mutex);
    m_systemAudioStartStatus = status;
}

void FakeCaptureBackend::setStartStatus(std::uint32_t device, int status)
{
    std::lock_guard lock(m_mutex);
    m_devices[device].startStatus = status;
}

void FakeCaptureBackend::notify(std::uint32_t device, Property property)
{
    // Matching actions are copied under the lock and posted after its release. They run only when
    // the main thread processes events, so a test has to let its event loop turn before it sees
    // their effect.
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[token, listener] : m_listeners) {
            if (listener.device == device && listener.property == property)
                actions.push_back(listener.action);
        }
    }
    // Like the real server: change notices reach the main thread through its event loop.
    for (const auto &action : actions)
        QMetaObject::invokeMethod(QCoreApplication::instance(), action, Qt::QueuedConnection);
}

// Copies the callback and stream layout under the lock, then works without it. The callback may
// therefore call stopCapture: the copy lives on and the remaining cycles still arrive. The join
// blocks the caller, so neither the callback nor the signal may wait for the calling thread.
bool FakeCaptureBackend::feed(std::uint32_t device, int cycles, int frames, const Signal &signal)
{
    Render render;
    std::vector<int> streams;
    {
        std::lock_guard lock(m_mutex);
        const auto capture = m_captures.find(device);
        if (capture == m_captures.end())
            return false;
        render = capture->second;
        streams = m_devices[device].streams;
    }
    std::thread server([&] {
        std::vector<std::vector<float>> data(streams.size());
        std::vector<Buffer> buffers(streams.size());
        for (int n = 0; n < cycles; ++n) {
            for (std::size_t s = 0; s < streams.size(); ++s) {
                const int channels = streams[s];
                // Samples are interleaved: 480 frames of 2 channels make 960 floats, and channel 1
                // of frame 3 sits at 3 * 2 + 1 = 7. The buffer points into this vector, so its
                // contents last only until the next cycle overwrites them.
                data[s].resize(std::size_t(frames * channels));
                for (int k = 0; k < frames; ++k) {
                    for (int c = 0; c < channels; ++c)
                        data[s][std::size_t(k * channels + c)] = signal(int(s), c, k, n);
                }
                buffers[s] = Buffer { channels, data[s].size() * sizeof(float), data[s].data() };
            }
            render(buffers);
        }
    });
    server.join();
    return true;
}

std::uint32_t FakeCaptureBackend::capturing() const
{
    std::lock_guard lock(m_mutex);
    // The map is sorted by id, so the last key is the captured device that was added last, not the
    // one started last.
    return m_captures.empty() ? 0 : m_captures.rbegin()->first;
}

std::uint32_t FakeCaptureBackend::systemAudioDevice() const
{
    std::lock_guard lock(m_mutex);
    // Keeps the last built id even after that device is destroyed; 0 until one is built.
    return m_systemAudio;
}

int FakeCaptureBackend::systemAudioBuilt() const
{
    std::lock_guard lock(m_mutex);
    return m_built;
}

int FakeCaptureBackend::systemAudioDestroyed() const
{
    std::lock_guard lock(m_mutex);
    return m_destroyed;
}

int FakeCaptureBackend::listenerCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_listeners.size());
}

std::vector<std::uint32_t> FakeCaptureBackend::deviceIDs()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> ids;
    for (const auto &[id, device] : m_devices)
        ids.push_back(id);
    return ids;
}

std::optional<QString> FakeCaptureBackend::uid(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    // The output has no entry in m_devices, so its uid is made from its name: "Speakers" gives
    // "sink-Speakers".
    if (device == outputID && m_output)
        return QStringLiteral("sink-") + *m_output;
    const auto it = m_devices.find(device);
    return it == m_devices.end() ? std::nullopt : std::optional(it->second.uid);
}

std::optional<QString> FakeCaptureBackend::name(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    if (device == outputID)
        return m_output;
    const auto it = m_devices.find(device);
    return it == m_devices.end() ? std::nullopt : std::optional(it->second.name);
}

bool FakeCaptureBackend::isMonitor(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_devices.find(device);
    return it != m_devices.end() && it->second.monitor;
}

std::vector<int> FakeCaptureBackend::inputStreamChannels(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_devices.find(device);
    return it == m_devices.end() ? std::vector<int>() : it->second.streams;
}

double FakeCaptureBackend::nominalSampleRate(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_devices.find(device);
    return it == m_devices.end() ? 0 : it->second.rate;
}

bool FakeCaptureBackend::isRunning(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    return m_captures.count(device) > 0;
}

std::optional<std::uint32_t> FakeCaptureBackend::defaultInput()
{
    std::lock_guard lock(m_mutex);
    // The stored id is checked on each query, so an unplugged device or a monitor reads as no
    // default input.
    if (m_defaultInput) {
        const auto it = m_devices.find(*m_defaultInput);
        if (it == m_devices.end() || it->second.monitor)
            return std::nullopt;
    }
    return m_defaultInput;
}

std::optional<std::uint32_t> FakeCaptureBackend::defaultOutput()
{
    std::lock_guard lock(m_mutex);
    return m_output ? std::optional(outputID) : std::nullopt;
}

bool FakeCaptureBackend::isPlaying(std::uint32_t)
{
    return false;
}

// Puts the microphone's streams first and system audio last: a microphone with { 1 } at 44100
// gives { 1, 2 } at 44100, and no microphone gives { 2 } at 48000. An unknown microphone id makes
// at() throw. Listeners aren't told of the new device.
CaptureBackend::Aggregate FakeCaptureBackend::createSystemAudioDevice(std::optional<std::uint32_t> microphone)
{
    std::lock_guard lock(m_mutex);
    if (!m_systemAudioFailure.isEmpty())
        return { 0, m_systemAudioFailure };
    Device device { QStringLiteral("mirvo-system-audio-%1").arg(m_nextID), QStringLiteral("Mirvo-Aufnahme") };
    device.streams.clear();
    double rate = 48000;
    if (microphone) {
        const Device &mic = m_devices.at(*microphone);
        device.streams = mic.streams;
        rate = mic.rate;
    }
    device.streams.push_back(2);
    device.rate = rate;
    device.startStatus = m_systemAudioStartStatus;
    m_systemAudio = m_nextID++;
    m_devices[m_systemAudio] = device;
    ++m_built;
    return { m_systemAudio, {} };
}

void FakeCaptureBackend::destroySystemAudioDevice(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    // Only a device that was still there counts, so a repeated call leaves the tally alone.
    if (m_devices.erase(device))
        ++m_destroyed;
}

int FakeCaptureBackend::startCapture(std::uint32_t device, Render render)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_devices.find(device);
    if (it == m_devices.end())
        return -1;
    // A configured failure returns before the callback is stored, so a failed start adds no
    // capture.
    if (it->second.startStatus != 0)
        return it->second.startStatus;
    m_captures[device] = std::move(render);
    return 0;
}

void FakeCaptureBackend::stopCapture(std::uint32_t device)
{
    std::lock_guard lock(m_mutex);
    m_captures.erase(device);
}

std::optional<CaptureBackend::ListenerToken> FakeCaptureBackend::addListener(
    std::uint32_t device, Property property, std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_listeners[m_nextToken] = Listener { device, property, std::move(action) };
    return m_nextToken++;
}

void FakeCaptureBackend::removeListener(ListenerToken token)
{
    std::lock_guard lock(m_mutex);
    m_listeners.erase(token);
}

} // namespace mirvo::test
