#pragma once

#include "recording/notes/NoteRecording.h"

#include <QObject>

#include <functional>
#include <memory>

namespace mirvo {

class ActiveEditor;
class AudioInputStore;
class AudioRecorder;
class CaptureBackend;
class LanguageModelClient;
class MeetingMinutes;
class RecordingSlot;
class StateContext;
class Transcription;
class TranscriptNotes;
class TranscriptionProgress;

// The window's recording road over the state's parts: the capture engine on a sound server, the
// list of input devices, the note writes of transcripts, transcription and the note recording
// workflow, built once by the window's assembly and living as long as the state (its parent). The
// views that use it are given it when they are built; where it was never built (tests of other
// views) they are given none and offer no recording.
class RecordingServices : public QObject
{
    Q_OBJECT
public:
    // The state's parts the road works over; they outlive it.
    struct Parts
    {
        // The shared services of the state's parts (vaults, writes, status line).
        StateContext &context;
        // The running recording and transcriptions, shared with the views.
        RecordingSlot &slot;
        TranscriptionProgress &progress;
        // The editor shown now; the live note's recording box is drawn there.
        ActiveEditor &activeEditor;
    };

    // The minutes ask `languageModel`; none: the program's own local model.
    RecordingServices(const Parts &parts, std::unique_ptr<CaptureBackend> backend, QObject *parent,
        LanguageModelClient *languageModel = nullptr);
    ~RecordingServices() override;

    CaptureBackend &backend() { return *m_backend; }
    AudioRecorder &recorder() { return *m_recorder; }
    // Built on first use: listing devices talks to the sound server, which the start of the window
    // should not wait for.
    AudioInputStore &inputs();
    TranscriptNotes &notes() { return *m_notes; }
    Transcription &transcription() { return *m_transcription; }
    NoteRecording &noteRecording() { return *m_noteRecording; }
    MeetingMinutes &minutes() { return *m_minutes; }

    // How the window opens its transcription settings, for the answer of the question below; none:
    // that answer does nothing.
    void setShowTranscriptionSettings(std::function<void()> show)
    {
        m_showTranscriptionSettings = std::move(show);
    }

    // "Recording works — transcription isn't set up yet": record anyway (perhaps never asking
    // again), open the transcription settings, or cancel.
    static NoteRecording::HintAnswer askWithoutTranscript(Transcription::Gap gap, bool offerDownload);

private:
    // Declared in the order they need each other: each outlives those built after it.
    std::unique_ptr<CaptureBackend> m_backend;
    std::unique_ptr<AudioRecorder> m_recorder;
    std::unique_ptr<AudioInputStore> m_inputs;
    std::unique_ptr<TranscriptNotes> m_notes;
    std::unique_ptr<MeetingMinutes> m_minutes;
    std::unique_ptr<Transcription> m_transcription;
    std::unique_ptr<NoteRecording> m_noteRecording;
    std::function<void()> m_showTranscriptionSettings;
};

} // namespace mirvo
