#pragma once

#include "recording/transcription/Transcription.h"

namespace mirvo {

class TranscriptNotes;

// The note side of transcription as the window's note writer does it: the run finds the newest
// recording, marks the placeholder and writes the transcript through `notes`, which must outlive
// what this gives.
Transcription::NoteSide transcriptNoteSide(TranscriptNotes &notes);

} // namespace mirvo
