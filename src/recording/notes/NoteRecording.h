#pragma once

#include "core/appstate/RecordingSlot.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcription/Transcription.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo {

class AudioRecorder;
class RecordingBlockHost;
class RecordingLog;
class StateContext;
class TranscriptNotes;
class TranscriptionLog;

// Recording from a note: when a recording may start, the warning that transcription is not set up,
// starting and stopping the capture engine, filing the audio next to the note, keeping the note's
// recording block and the editor's recording box in step, and handing the file to transcription.
//
// The usual road has two stages: the record command puts a waiting box into the open note; the
// box's start button starts the capture; its stop button files the recording and transcribes it.
// Meeting notes record without a block. All of it runs on the main thread.
class NoteRecording : public QObject, public RecordingSlot::Driver
{
    Q_OBJECT
public:
    // The answer to "Recording works — transcription isn't set up yet".
    enum class HintAnswer { recordAnyway, recordAnywayAndDontAskAgain, downloadModel, cancel };

    struct Hooks
    {
        // The live editor's recording side; none when no editor text view is live.
        std::function<RecordingBlockHost *()> liveEditor;
        // Asks the modal question for the gap; without it recording goes ahead.
        std::function<HintAnswer(Transcription::Gap gap)> askWithoutTranscript;
        // "Download model…": the transcription settings. Without it the question offers no such
        // button.
        std::function<void()> showTranscriptionSettings;
    };

    NoteRecording(StateContext &context, RecordingSlot &slot, AudioRecorder &recorder,
        Transcription &transcription, TranscriptNotes &notes, QObject *parent = nullptr);
    ~NoteRecording() override;
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The logs written; the shared ones unless a test gives its own.
    void setLogs(RecordingLog &recordingLog, TranscriptionLog &transcriptionLog);

    // RecordingSlot::Driver
    void toggleRecordingEntry() override;
    void toggleRecording() override;
    void finishRecording(bool transcribe) override;

    // The editor's "record" command and its microphone shortcut: a waiting box in the open note,
    // or the caret to the one already there.
    void startRecordingBlock();
    // The box's start button: records for the box that shows the token.
    void startRecordingBox(const QString &token);
    // The box's pause button: pauses or resumes the capture and sets the box's phase.
    void togglePause();

    AudioRecorder &recorder() { return m_recorder; }
    RecordingSlot &slot() { return m_slot; }

    // Where the recording of a note is filed: beside it, named after it with ".m4a", or " (n)" for
    // n = 2, 3, … before the extension when the name is taken.
    static QString recordingDestination(const QString &note);

    // The user default that silences the transcription hint.
    static constexpr const char *kNoTranscriptHintOff = "recording.noTranscriptHintOff";

private:
    void requestRecording(bool inlineBlock);
    bool confirmRecordingWithoutTranscript();
    void beginRecording(const QString &note, bool inlineBlock);
    // The recording is filed but holds no frame: said in the status, the placeholder and the log.
    void reportNoAudio(const std::optional<QString> &token, const QString &note, const QString &destination,
        const std::optional<QString> &issue);
    // System audio was asked for but stayed silent; the microphone's part is still transcribed.
    void reportSilentSystemAudio(const QString &destination);
    void markBlock(const std::optional<QString> &token, const QString &note, const QString &status);
    // The same, and the box over the placeholder says it too.
    void showBlockStatus(const std::optional<QString> &token, const QString &note, const QString &status);
    RecordingBlockHost *liveEditor() const;
    // The live editor when the box it hosts shows `token`; none without a token.
    RecordingBlockHost *boxOf(const std::optional<QString> &token) const;

    StateContext &m_context;
    RecordingSlot &m_slot;
    AudioRecorder &m_recorder;
    Transcription &m_transcription;
    TranscriptNotes &m_notes;
    RecordingLog *m_recordingLog;
    TranscriptionLog *m_transcriptionLog;
    Hooks m_hooks;
    // The running recording's block token; none for a recording without block.
    std::optional<QString> m_recordingToken;
    // The box whose start button was pressed, until the capture starts or the attempt ends.
    std::optional<QString> m_pendingBoxToken;
    // The running recording's placeholder, for the start after a crash.
    std::unique_ptr<WorkJournal::Entry> m_journal;
};

} // namespace mirvo
