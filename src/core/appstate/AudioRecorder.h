#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace mirvo {

// The recorder the state owns. It starts idle: no file, no devices, no listeners. The capture
// engine reports a change of a running recording that the user must know about through
// `onLiveIssue`, on the main thread.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    using LiveIssue = std::function<void(const QString &title, const QString &detail)>;

    explicit AudioRecorder(QObject *parent = nullptr);

    bool isRecording() const { return m_recording; }

    void setOnLiveIssue(LiveIssue callback) { m_onLiveIssue = std::move(callback); }
    const LiveIssue &onLiveIssue() const { return m_onLiveIssue; }

    // The stall fallback dropped the system audio and goes on with the microphone alone.
    void reportSystemAudioDropped();
    // No device could be started; `error` is the failure's description.
    void reportNoDeviceStarted(const QString &error);

private:
    void report(const QString &title, const QString &detail);

    bool m_recording = false;
    LiveIssue m_onLiveIssue;
};

} // namespace mirvo
