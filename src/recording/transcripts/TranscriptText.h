#pragma once

#include "core/text/TextRange.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo {

// The note format of recordings and transcripts, as pure text functions usable from any thread:
// the transcript token and its placeholder line, the transcript section (heading, origin line,
// paragraphs, end marker) and the lines that are recognised as transcript or recording headings.
class TranscriptText
{
public:
    TranscriptText() = delete;

    // The section's end marker; the editor's styler knows it too.
    static QString endMarker() { return QStringLiteral("<!-- /transkript -->"); }
    // "{{transcript:TOKEN}}" and the template's "{{transcript}}".
    static QString tokenTag(const QString &token);
    static QString templateTag() { return QStringLiteral("{{transcript}}"); }

    // The creation time in whole milliseconds since 1970, as decimal text.
    static QString newTranscriptToken(const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The token of the last "{{transcript:…}}" in the text; none when it is missing or empty.
    static std::optional<QString> lastTranscriptToken(const QString &text);
    // "_<status> {{transcript:TOKEN}}_"
    static QString placeholderLine(const QString &status, const QString &token);

    struct Section
    {
        TextRange range; // from the heading line's start to the end marker's end
        QString heading; // the heading line, trimmed ("### Transcript")
    };
    // The closed transcript section whose origin line links the recording (a path or a file
    // name); none when the link is missing or not inside one whole section.
    static std::optional<Section> transcriptSection(const QString &recording, const QString &text);

    // The origin line of a recording file: its creation date, length, the model, and the link to
    // it when it stays beside the note.
    static QString transcriptOrigin(
        const QString &audio, const std::optional<QString> &model, bool keepsAudio);
    // The same from values already read; the link is left out without `linkedName`.
    static QString originLine(const QDateTime &recorded, std::optional<double> seconds,
        const std::optional<QString> &model, const std::optional<QString> &linkedName);

    // Lines of plain transcript joined into paragraphs that close at a sentence end once they hold
    // 400 characters.
    static QString transcriptParagraphs(const QString &text);

    // From a recording heading at most three lines above `lineRange` (blank lines passed over) to
    // the end of `lineRange`; none when another line comes first.
    static std::optional<TextRange> recordingHeadingRange(TextRange lineRange, const QString &text);
    // The first transcript heading line, its line break included.
    static std::optional<TextRange> transcriptHeadingLine(const QString &text);
    static bool isTranscriptHeadingLine(QStringView line);
    static bool isRecordingHeadingLine(QStringView line);
    // The line around `at`, its line break (LF, CR, CR LF, NEL, LS, PS) included.
    static TextRange lineRange(QStringView text, qsizetype at);
    // The same range without its line break.
    static TextRange lineContents(QStringView text, TextRange line);
    // What ends a line of a note: LF, CR (CR LF as one), NEL, LS, PS.
    static bool isLineBreak(QChar c);
    // What splits a text into lines when empty lines do not matter: the line breaks, vertical tab
    // and form feed.
    static bool isNewline(QChar c);

    // "m:ss", or "h:mm:ss" from an hour on; rounded to whole seconds first.
    static QString durationText(double seconds);
    // "12,5 s" below a minute (one decimal in the user's locale), else "m:ss min".
    static QString secondsText(double seconds);
    // The recording's length in seconds; none when the file holds no readable audio.
    static std::optional<double> audioDuration(const QString &path);
};

} // namespace mirvo
