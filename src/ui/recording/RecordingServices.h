#pragma once

#include "recording/notes/NoteRecording.h"

#include <QObject>

#include <functional>
#include <memory>

namespace mirvo {

class AppState;
class AudioInputStore;
class AudioRecorder;
class CaptureBackend;
class LanguageModelClient;
class MeetingMinutes;
class Transcription;
class TranscriptNotes;

// The window's recording road over the application state: the capture engine on a sound server,
// the list of input devices, the note writes of transcripts, transcription and the note recording
// workflow, built once and living as long as the state (it is the state's child). The views find it
// through `of`; where it was never built (tests of other views) they offer no recording.
class RecordingServices : public QObject
{
    Q_OBJECT
public:
    // The minutes ask `languageModel`; none: the program's own local model.
    RecordingServices(AppState &state, std::unique_ptr<CaptureBackend> backend,
        LanguageModelClient *languageModel = nullptr);
    ~RecordingServices() override;

    // The road built over the state; none when there is none.
    static RecordingServices *of(AppState &state);

    AppState &state() { return m_state; }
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
    AppState &m_state;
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
