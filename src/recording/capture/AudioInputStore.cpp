/*
 * Holds the current microphone list and default input, and reads both again whenever the backend
 * reports a change to either.
 */
#include "recording/capture/AudioInputStore.h"

#include "platform/audio/CaptureBackend.h"

#include <QPointer>

namespace mirvo {

AudioInputStore::AudioInputStore(CaptureBackend &backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
    m_devices = AudioInputDevices::available(m_backend);
    m_systemDefault = AudioInputDevices::systemDefault(m_backend);
    for (const auto property :
        { CaptureBackend::Property::Devices, CaptureBackend::Property::DefaultInput }) {
        // The notice may arrive after the store is gone; the guard makes it a no-op then.
        const QPointer<AudioInputStore> self(this);
        // A listener the backend does not grant leaves no token, so the destructor removes just
        // those that were registered.
        if (const auto token = m_backend.addListener(0, property, [self] {
                if (self)
                    self->refresh();
            }))
            m_listeners.push_back(*token);
    }
}

AudioInputStore::~AudioInputStore()
{
    for (const auto token : m_listeners)
        m_backend.removeListener(token);
}

void AudioInputStore::refresh()
{
    // Both fields are replaced before the signal, so its receivers see values from the same
    // refresh.
    m_devices = AudioInputDevices::available(m_backend);
    m_systemDefault = AudioInputDevices::systemDefault(m_backend);
    emit changed();
}

} // namespace mirvo
