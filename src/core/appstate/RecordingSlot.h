#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// What the state knows of recording: whether one runs, the note it belongs to and when it started
// (the toolbar clock, the event views, the library and transcription read these), and where a
// change of a running recording that the user must know about goes (`onLiveIssue`, on the main
// thread). The capture engine and the workflow that starts and files recordings live in the
// recording library, which only the window module links, so the console roles never load the sound
// server or the codecs; the window hands the workflow in as the `Driver`.
class RecordingSlot : public QObject
{
    Q_OBJECT
public:
    using LiveIssue = std::function<void(const QString &title, const QString &detail)>;

    // The workflow's entries that the state and the views call.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        // File → "Start/stop recording" and the toolbar button: a waiting recording box in the
        // open note, or the running recording stopped and transcribed.
        virtual void toggleRecordingEntry() = 0;
        // A recording into the open note without a box (meeting notes), or the running one
        // stopped and transcribed.
        virtual void toggleRecording() = 0;
        // Stops the running recording and files it; transcribes it when asked.
        virtual void finishRecording(bool transcribe) = 0;
    };

    explicit RecordingSlot(QObject *parent = nullptr);

    bool isRecording() const { return m_recordingNote.has_value(); }
    // The note a running recording belongs to; none while none runs. The only flag that tells
    // whether a recording runs.
    const std::optional<QString> &recordingNote() const { return m_recordingNote; }
    const std::optional<QDateTime> &recordingStartedAt() const { return m_recordingStartedAt; }
    // Set by the workflow alone; announces `changed` when something changed.
    void setRecording(const std::optional<QString> &note, const std::optional<QDateTime> &startedAt);

    // The workflow, or none where recording is not built in (console roles, most tests).
    Driver *driver() const { return m_driver; }
    void setDriver(Driver *driver) { m_driver = driver; }

    void setOnLiveIssue(LiveIssue callback) { m_onLiveIssue = std::move(callback); }
    const LiveIssue &onLiveIssue() const { return m_onLiveIssue; }

    // The stall fallback dropped the system audio and goes on with the microphone alone.
    void reportSystemAudioDropped();
    // No device could be started; `error` is the failure's description.
    void reportNoDeviceStarted(const QString &error);

signals:
    void changed();

private:
    void report(const QString &title, const QString &detail);

    std::optional<QString> m_recordingNote;
    std::optional<QDateTime> m_recordingStartedAt;
    Driver *m_driver = nullptr;
    LiveIssue m_onLiveIssue;
};

} // namespace mirvo
