#pragma once

#include <QString>

namespace mirvo {

// Where a recording stands, as its placeholder line in the note says.
enum class TranscriptStatus {
    readyToRecord,
    recording,
    transcriptionRunning,
    transcriptionPending,
    recordingCancelled,
    recordingIsAt, // the detail is where the recording lies
    noAudio, // the detail says why
    helperMissing,
    noModel,
    transcriptionFailed, // the detail is the error message
};

// The status text of a placeholder line.
QString transcriptStatusText(TranscriptStatus status, const QString &detail = {});

// An error message as a status line and a placeholder show it: one line, no "_" (which would end
// the placeholder's emphasis), no comment markers, trimmed, and cut to 140 characters.
QString cleanedFailureMessage(const QString &message);

} // namespace mirvo
