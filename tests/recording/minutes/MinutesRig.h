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

// The transcript sections of the notes these tests write, found the way the editor finds them
// there: from a transcript heading line to the end marker that closes the section.
inline QList<TextRange> transcriptSectionsOf(const QString &text)
{
    QList<TextRange> sections;
    qsizetype at = 0;
    while (at < text.size()) {
        const TextRange line = TranscriptText::lineRange(text, at);
        if (line.length == 0)
            break;
        at = line.end();
        if (!TranscriptText::isTranscriptHeadingLine(QStringView(text).mid(line.location, line.length)))
            continue;
        const qsizetype close = text.indexOf(TranscriptText::endMarker(), line.end());
        if (close < 0)
            break;
        at = close + TranscriptText::endMarker().size();
        sections.append({ line.location, at - line.location });
    }
    return sections;
}

// The minutes over a vault in a temporary HOME, with a language model that answers from a table.
struct MinutesRig : TranscriptRig
{
    RecordingSlot recording;
    TranscriptNotes notes { context };
    TableModel model;
    MeetingMinutes minutes { context, recording, notes, model };

    MinutesRig() { minutes.setHooks({ .transcriptSections = transcriptSectionsOf }); }

    QString statusText() const { return status.text(); }
    static QString log() { return QString::fromUtf8(readFile(TranscriptionLog::filePath())); }
    QString text(const QString &relative) const { return QString::fromUtf8(read(relative)); }
};

} // namespace mirvo::test
