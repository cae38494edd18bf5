#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// What the state knows of recording: the note a recording writes into and where a change of a
// running recording that the user must know about goes (`onLiveIssue`, on the main thread). The
// capture engine itself (`AudioRecorder`) lives in the recording library, which only the window
// module links, so the console roles never load the sound server or the codecs.
class RecordingSlot : public QObject
{
    Q_OBJECT
public:
    using LiveIssue = std::function<void(const QString &title, const QString &detail)>;

    explicit RecordingSlot(QObject *parent = nullptr);

    bool isRecording() const { return m_recording; }
    // The note a running recording writes into; none while none runs.
    const std::optional<QString> &recordingNote() const { return m_recordingNote; }
    // Starts recording into the note. The reason, for the status line, when it cannot start. No
    // capture engine is built in yet, so this always says that recording is not available.
    std::optional<QString> startRecording(const QString &note);

    void setOnLiveIssue(LiveIssue callback) { m_onLiveIssue = std::move(callback); }
    const LiveIssue &onLiveIssue() const { return m_onLiveIssue; }

    // The stall fallback dropped the system audio and goes on with the microphone alone.
    void reportSystemAudioDropped();
    // No device could be started; `error` is the failure's description.
    void reportNoDeviceStarted(const QString &error);

private:
    void report(const QString &title, const QString &detail);

    bool m_recording = false;
    std::optional<QString> m_recordingNote;
    LiveIssue m_onLiveIssue;
};

} // namespace mirvo
