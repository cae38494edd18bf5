/*
 * Builds the callbacks through which a transcription run reaches the note: finding the recording,
 * marking the placeholder and inserting go to the given notes object, while the token and section
 * lookups work on the text passed in.
 */
#include "recording/transcription/TranscriptionNoteSide.h"

#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptText.h"

namespace mirvo {

Transcription::NoteSide transcriptNoteSide(TranscriptNotes &notes)
{
    Transcription::NoteSide side;
    side.newestRecording = [&notes](const QString &note) { return notes.neuesteAufnahme(note); };
    side.lastTranscriptToken
        = [](const QString &noteText) { return TranscriptText::lastTranscriptToken(noteText); };
    side.markTranscriptBlock = [&notes](const std::optional<QString> &token, const QString &note,
                                   const QString &status) { notes.markTranscriptBlock(token, note, status); };
    side.insertTranscript = [&notes](const Transcription::Insertion &run) {
        // An empty model name is passed on as no model.
        notes.insertTranscript(run.text, run.note, run.audio, run.token,
            run.model.isEmpty() ? std::nullopt : std::optional<QString>(run.model), run.took,
            run.speakerLabelled, run.ersetzen);
    };
    side.hasTranscriptSection = [](const QString &recording, const QString &noteText) {
        return TranscriptText::transcriptSection(recording, noteText).has_value();
    };
    // The diarizationModels hook stays unset, which makes Transcription use the catalogue's files.
    return side;
}

} // namespace mirvo
