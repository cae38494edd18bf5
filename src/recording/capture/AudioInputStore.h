#pragma once

#include "recording/capture/AudioInputDevices.h"

#include <QObject>

#include <optional>
#include <vector>

namespace mirvo {

// The microphones the settings offer, kept current: on every change of the server's device list or
// default input both fields are read again and `changed` is emitted, on the main thread, even when
// nothing differs. Create it on the main thread; it lives as long as the program.
class AudioInputStore : public QObject
{
    Q_OBJECT
public:
    explicit AudioInputStore(CaptureBackend &backend, QObject *parent = nullptr);
    ~AudioInputStore() override;

    const std::vector<AudioInputDevices::Device> &devices() const { return m_devices; }
    const std::optional<AudioInputDevices::Device> &systemDefault() const { return m_systemDefault; }

signals:
    void changed();

private:
    void refresh();

    CaptureBackend &m_backend;
    std::vector<AudioInputDevices::Device> m_devices;
    std::optional<AudioInputDevices::Device> m_systemDefault;
    std::vector<std::uint64_t> m_listeners;
};

} // namespace mirvo
