#pragma once

#include <QList>
#include <QString>

namespace mirvo {

// One timed part of the speech-to-text helper's JSON output.
struct TranscriptSegment
{
    double start = 0; // seconds from the start of the recording
    double end = 0;
    QString text; // trimmed, never empty
    bool operator==(const TranscriptSegment &) const = default;
};

// Reading what the speech-to-text helper leaves behind.
namespace WhisperOutput {

// The timed segments of the helper's JSON file. Unreadable or malformed files give none; nothing
// is thrown, since the plain text still makes a transcript.
QList<TranscriptSegment> parseWhisperJSON(const QString &path);

// The timing and hardware lines of the helper's error output, for the log's summary.
QString whisperSummary(const QString &errorOutput);

// A file's size as a short text with its unit, or "not readable".
QString fileSize(const QString &path);

} // namespace WhisperOutput
} // namespace mirvo
