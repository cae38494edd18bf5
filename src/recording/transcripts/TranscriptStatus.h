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
    transcriptionInterrupted, // the program ended during the run
    recordingInterrupted, // the program ended during the recording, nothing of it was kept
    recordingRecovered, // the program ended during the recording; the detail is the kept file
    recordingStopped, // writing failed; the detail says why, what was written is kept
    recordingLost, // writing failed; the detail says why, nothing could be kept
};

// The status text of a placeholder line.
QString transcriptStatusText(TranscriptStatus status, const QString &detail = {});

// An error message as a status line and a placeholder show it: one line, no "_" (which would end
// the placeholder's emphasis), no comment markers, trimmed, and cut to 140 characters.
QString cleanedFailureMessage(const QString &message);

} // namespace mirvo
