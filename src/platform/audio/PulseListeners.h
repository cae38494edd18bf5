#pragma once

#include "platform/audio/CaptureBackend.h"

#include <QObject>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace mirvo {

// The change notices handed out by the PulseAudio backend. The server's events arrive on the
// loop's thread; each action runs on the thread that installed it, through that thread's Qt event
// loop, and never after its listener was removed there.
class PulseListeners
{
public:
    PulseListeners() = default;
    ~PulseListeners();
    PulseListeners(const PulseListeners &) = delete;
    PulseListeners &operator=(const PulseListeners &) = delete;

    CaptureBackend::ListenerToken add(
        std::uint32_t device, CaptureBackend::Property property, std::function<void()> action);
    void remove(CaptureBackend::ListenerToken token);
    // From any thread: queues the actions of every listener on this device and property.
    void notify(std::uint32_t device, CaptureBackend::Property property);

private:
    struct Slot
    {
        std::uint32_t device = 0;
        CaptureBackend::Property property = CaptureBackend::Property::Devices;
        std::function<void()> action;
        // Lives on the installing thread; queued actions are delivered to it.
        QObject *receiver = nullptr;
        std::shared_ptr<std::atomic<bool>> live;
    };
    static void release(Slot &slot);

    std::mutex m_mutex;
    std::map<CaptureBackend::ListenerToken, Slot> m_slots;
    CaptureBackend::ListenerToken m_next = 1;
};

} // namespace mirvo
