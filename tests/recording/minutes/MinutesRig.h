#pragma once

#include "../transcripts/TranscriptRig.h"
#include "TableModel.h"

#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StatusModel.h"
#include "recording/minutes/MeetingMinutes.h"
#include "recording/transcription/TranscriptionLog.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptText.h"

namespace mirvo::test {

// The minutes over a vault in a temporary HOME, with a language model that answers from a table.
struct MinutesRig : TranscriptRig
{
    RecordingSlot recording;
    TranscriptNotes notes { context };
    TableModel model;
    MeetingMinutes minutes { context, recording, notes, model };

    QString statusText() const { return status.text(); }
    static QString log() { return QString::fromUtf8(readFile(TranscriptionLog::filePath())); }
    QString text(const QString &relative) const { return QString::fromUtf8(read(relative)); }
};

} // namespace mirvo::test
