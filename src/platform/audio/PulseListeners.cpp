#include "PulseListeners.h"

#include <QThread>

namespace mirvo {

PulseListeners::~PulseListeners()
{
    std::lock_guard guard(m_mutex);
    for (auto &[token, slot] : m_slots)
        release(slot);
    m_slots.clear();
}

CaptureBackend::ListenerToken PulseListeners::add(
    std::uint32_t device, CaptureBackend::Property property, std::function<void()> action)
{
    Slot slot;
    slot.device = device;
    slot.property = property;
    slot.action = std::move(action);
    slot.receiver = new QObject; // belongs to the calling thread
    slot.live = std::make_shared<std::atomic<bool>>(true);
    std::lock_guard guard(m_mutex);
    const CaptureBackend::ListenerToken token = m_next++;
    m_slots.emplace(token, std::move(slot));
    return token;
}

void PulseListeners::remove(CaptureBackend::ListenerToken token)
{
    std::lock_guard guard(m_mutex);
    const auto it = m_slots.find(token);
    if (it == m_slots.end())
        return;
    release(it->second);
    m_slots.erase(it);
}

void PulseListeners::notify(std::uint32_t device, CaptureBackend::Property property)
{
    std::lock_guard guard(m_mutex);
    for (const auto &[token, slot] : m_slots) {
        if (slot.device != device || slot.property != property)
            continue;
        // Queued under the lock, so the receiver cannot be deleted between the look-up and the post.
        QMetaObject::invokeMethod(
            slot.receiver,
            [action = slot.action, live = slot.live] {
                if (live->load())
                    action();
            },
            Qt::QueuedConnection);
    }
}

void PulseListeners::release(Slot &slot)
{
    slot.live->store(false);
    // Deleting the receiver drops the actions still queued for it; on another thread it goes once
    // that thread's loop gets to it, and the flag keeps its queued actions from running meanwhile.
    if (slot.receiver->thread() == QThread::currentThread())
        delete slot.receiver;
    else
        slot.receiver->deleteLater();
    slot.receiver = nullptr;
}

} // namespace mirvo
