// The PulseAudio backend's system-audio devices, captures and change notices; the device queries
// are in PulseBackend.cpp.
#include "PulseBackend.h"

#include "PulseCapture.h"
#include "PulseConnection.h"
#include "PulseDeviceIds.h"
#include "PulseListeners.h"

#include <QUuid>

#include <pulse/pulseaudio.h>

namespace mirvo {
namespace {

using namespace PulseDeviceIds;

} // namespace

// --- System audio ---

CaptureBackend::Aggregate PulseBackend::createSystemAudioDevice(std::optional<std::uint32_t> microphone)
{
    // Filled without touching the registry: each failure below returns device 0 with a message,
    // and nothing has to be undone.
    SystemAudio built;
    {
        // This lock covers the server queries only and is given back before m_systemAudioMutex is
        // taken. onEvent() takes that mutex while the loop's lock is held, so holding the two here
        // in the opposite order could deadlock.
        PulseConnection::Lock lock(*m_connection);
        if (const int status = m_connection->ensureReadyLocked())
            return { 0, QStringLiteral("No connection to the sound server (%1)").arg(describe(status)) };
        // A chain from the default sink's name to the sink and on to its monitor source; a step
        // that finds nothing leaves the rest empty, and all of them end in the one error below.
        const auto names = defaultsLocked();
        const auto sink = names ? sinkLocked(names->second) : std::nullopt;
        const auto monitor = sink ? sourceLocked(sink->monitorSource) : std::nullopt;
        if (!monitor)
            return { 0, QStringLiteral("No standard output device found (status %1)").arg(PA_ERR_NOENTITY) };
        built.monitor = *monitor;
        if (microphone) {
            // The kind is checked before the index is taken, because index() also accepts sink
            // ids: device 8 is sink 3, and without the check source 3 would be looked up instead.
            built.microphone = isSource(*microphone) ? sourceLocked(index(*microphone)) : std::nullopt;
            if (!built.microphone)
                return { 0, QStringLiteral("Microphone not found (device %1)").arg(*microphone) };
            // A monitor as the microphone would put the computer's sound into the recording twice.
            if (built.microphone->monitor)
                return { 0,
                    QStringLiteral("%1 is a monitor, not a microphone").arg(built.microphone->description) };
        }
    }
    // The server resamples what the output plays to the microphone's rate, so every cycle holds
    // the same number of frames in both streams.
    built.rate = built.microphone ? built.microphone->rate : built.monitor.rate;
    built.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::lock_guard guard(m_systemAudioMutex);
    // The counter goes below the top bit, so a counter of 5 gives 0x80000005. isSystemAudio()
    // looks at that bit alone.
    const std::uint32_t device = systemAudioBit | m_nextSystemAudio++;
    m_systemAudio.emplace(device, std::move(built));
    return { device, QString() };
}

// Ids without the system-audio bit are ignored, so a capture running on a plain source is not
// stopped by mistake. The capture ends before its entry is erased, and stopCapture() has released
// the loop's lock by the time the mutex is taken.
void PulseBackend::destroySystemAudioDevice(std::uint32_t device)
{
    if (!isSystemAudio(device))
        return;
    stopCapture(device);
    std::lock_guard guard(m_systemAudioMutex);
    m_systemAudio.erase(device);
}

// The caller holds m_systemAudioMutex. Matching uses the server indices stored when the device was
// built, and a device is listed once even if both its parts match.
std::vector<std::uint32_t> PulseBackend::systemAudioReadingLocked(std::uint32_t sourceIndex)
{
    std::vector<std::uint32_t> devices;
    for (const auto &[device, built] : m_systemAudio) {
        if (built.monitor.index == sourceIndex
            || (built.microphone && built.microphone->index == sourceIndex))
            devices.push_back(device);
    }
    return devices;
}

// --- Capture ---

int PulseBackend::startCapture(std::uint32_t device, Render render)
{
    if (!render)
        return PA_ERR_INVALID;
    const auto built = systemAudio(device);
    PulseConnection::Lock lock(*m_connection);
    // Starting waits for the streams to settle, which the loop's own thread cannot do: it is the
    // one that would deliver their state changes.
    if (m_connection->inLoopThread())
        return PA_ERR_BADSTATE;
    if (const int status = m_connection->ensureReadyLocked())
        return status;
    // An entry counts even when its streams have ended since, as recordingLocked() is not asked
    // here; stopCapture() has to clear it before a new start.
    if (m_captures.count(device))
        return PA_ERR_EXIST;
    std::optional<PulseCapture::Target> microphone;
    std::optional<PulseCapture::Target> system;
    if (built) {
        if (built->microphone)
            microphone
                = PulseCapture::Target { built->microphone->name, built->microphone->channels, built->rate };
        // Both targets carry the same rate: with a 44100 Hz microphone and a 48000 Hz monitor,
        // both streams open at 44100, and a cycle of 441 microphone frames takes 441 frames from
        // the ring.
        system = PulseCapture::Target { built->monitor.name, built->monitor.channels, built->rate };
    } else if (isSource(device)) {
        // Asked afresh: the source may have changed its format or gone since it was listed.
        const auto facts = sourceLocked(index(device));
        if (!facts)
            return PA_ERR_NOENTITY;
        microphone = PulseCapture::Target { facts->name, facts->channels, facts->rate };
    } else {
        // Device 0 is reported as not found. Other ids that get here, such as sink id 8, cannot be
        // recorded from.
        return device ? PA_ERR_NOTSUPPORTED : PA_ERR_NOENTITY;
    }
    auto capture = std::make_unique<PulseCapture>(*m_connection, std::move(render));
    if (const int status = capture->startLocked(microphone, system))
        return status;
    // The render function may have run before this point: the wait inside startLocked() lets go of
    // the loop's lock, and the driving stream can deliver while the other is still settling.
    m_captures.emplace(device, std::move(capture));
    return 0;
}

// Does nothing for a device without a capture, so a second call is harmless. The streams are
// closed explicitly first, which leaves the destructor run by the erase nothing to stop.
void PulseBackend::stopCapture(std::uint32_t device)
{
    PulseConnection::Lock lock(*m_connection);
    const auto it = m_captures.find(device);
    if (it == m_captures.end())
        return;
    it->second->stopLocked();
    m_captures.erase(it);
}

// Also 0 when the device has no capture. The figure belongs to the PulseCapture object and goes
// with it, so it has to be read before stopCapture().
std::int64_t PulseBackend::worstCallbackNs(std::uint32_t device)
{
    PulseConnection::Lock lock(*m_connection);
    const auto it = m_captures.find(device);
    return it == m_captures.end() ? 0 : it->second->worstCallbackNs();
}

// Counts calls of the render function, not fragments: a piece of 20000 frames is split into 8192,
// 8192 and 3616 and adds three.
std::uint64_t PulseBackend::cycles(std::uint32_t device)
{
    PulseConnection::Lock lock(*m_connection);
    const auto it = m_captures.find(device);
    return it == m_captures.end() ? 0 : it->second->cycles();
}

// --- Change notices ---

std::optional<CaptureBackend::ListenerToken> PulseBackend::addListener(
    std::uint32_t device, Property property, std::function<void()> action)
{
    if (!action)
        return std::nullopt;
    {
        // Notices come from the server's events: without a server there is nothing to listen to.
        PulseConnection::Lock lock(*m_connection);
        if (m_connection->ensureReadyLocked() != 0)
            return std::nullopt;
    }
    // The calling thread matters, since the action is later queued to it. The device id is not
    // checked here; notices are matched by equal id and property.
    return m_listeners->add(device, property, std::move(action));
}

void PulseBackend::removeListener(ListenerToken token)
{
    m_listeners->remove(token);
}

void PulseBackend::subscribeLocked(pa_context *context)
{
    // A fresh context may belong to a restarted server, so the name remembered from the old one no
    // longer serves for comparison. Until an answer sets the flag again, no default-input notice
    // is sent.
    m_defaultKnown = false;
    pa_context_set_subscribe_callback(
        context,
        [](pa_context *c, pa_subscription_event_type_t event, std::uint32_t serverIndex, void *self) {
            onEvent(c, int(event), serverIndex, self);
        },
        this);
    const auto mask = pa_subscription_mask_t(
        PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    // Only our reference is given up; the request itself carries on. Waiting for the answer is not
    // needed here.
    if (pa_operation *operation = pa_context_subscribe(context, mask, nullptr, nullptr))
        pa_operation_unref(operation);
    // The default source as it is now, so that the first change can be told from no change.
    auto learn = [](pa_context *, const pa_server_info *info, void *self) {
        if (info)
            static_cast<PulseBackend *>(self)->noteDefaultSource(info->default_source_name);
    };
    if (pa_operation *operation = pa_context_get_server_info(context, learn, this))
        pa_operation_unref(operation);
}

// On the loop's thread: turns a server event into the notices it means.
void PulseBackend::onEvent(pa_context *context, int event, std::uint32_t index, void *self)
{
    auto *backend = static_cast<PulseBackend *>(self);
    const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // Mere changes to a source, such as a new volume, leave the device list as it was and skip
    // this block.
    if (facility == PA_SUBSCRIPTION_EVENT_SOURCE
        && (type == PA_SUBSCRIPTION_EVENT_NEW || type == PA_SUBSCRIPTION_EVENT_REMOVE)) {
        // Device 0 stands for the system as a whole; source ids are 2i+1 and so never 0.
        backend->m_listeners->notify(0, Property::Devices);
        if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // Listeners know the id, not the server's index: when source 7 goes, the notice is for
            // device 15.
            backend->m_listeners->notify(source(index), Property::DeviceAlive);
            std::vector<std::uint32_t> reading;
            {
                // The ids are copied out so that the mutex is free again before notify() takes the
                // listeners' own.
                std::lock_guard guard(backend->m_systemAudioMutex);
                reading = backend->systemAudioReadingLocked(index);
            }
            for (const std::uint32_t device : reading)
                backend->m_listeners->notify(device, Property::DeviceAlive);
        }
    }
    // A new source may have become the default; the server event says so too, but only after it.
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SOURCE) {
        auto compare = [](pa_context *, const pa_server_info *info, void *userdata) {
            auto *b = static_cast<PulseBackend *>(userdata);
            if (!info)
                return;
            // Both are read before noteDefaultSource() overwrites them. One switch can cause
            // several events and queries; the first answer with the new name sends the notice, and
            // the later ones find it already stored.
            const bool known = b->m_defaultKnown;
            const QByteArray before = b->m_defaultSource;
            b->noteDefaultSource(info->default_source_name);
            if (known && before != b->m_defaultSource)
                b->m_listeners->notify(0, Property::DefaultInput);
        };
        if (pa_operation *operation = pa_context_get_server_info(context, compare, backend))
            pa_operation_unref(operation);
    }
}

void PulseBackend::noteDefaultSource(const char *name)
{
    // Copied, because the server info and its strings are valid only during the callback.
    m_defaultSource = QByteArray(name ? name : "");
    m_defaultKnown = true;
}

} // namespace mirvo
