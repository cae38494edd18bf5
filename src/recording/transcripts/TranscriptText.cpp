/*
 * Finds and formats the pieces that recordings leave in a note: tokens, placeholder lines,
 * headings, whole sections, origin lines, paragraphs and durations. The searches rest on
 * lineRange, whose ranges include the line break, and on lineContents, which takes it off again. A
 * section is found by the link that originLine wrote and the end marker behind it, so both sides
 * must encode the file name in the same way. No function changes shared state.
 */
#include "recording/transcripts/TranscriptText.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/text/Regex.h"
#include "core/text/Text.h"
#include "platform/media/AudioFiles.h"
#include "recording/transcripts/RecordingNames.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>

namespace mirvo {

namespace {

// Written by tokenTag and searched by lastTranscriptToken, so the two cannot drift apart.
const QString kTokenOpen = QStringLiteral("{{transcript:");

// Counts characters as the reader sees them: a letter with its combining accent is one. An empty
// text gives 0, as the finder returns -1 at once.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

// Whole seconds, halves away from zero; nothing below 0.
qint64 wholeSeconds(double seconds)
{
    // The comparison is false for NaN as well, so that never reaches llround. 2.5 gives 3.
    return seconds > 0 ? qint64(std::llround(seconds)) : 0;
}

} // namespace

bool TranscriptText::isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool TranscriptText::isNewline(QChar c)
{
    // Wider than isLineBreak by vertical tab and form feed. These split lines in
    // transcriptParagraphs but do not end a line for lineRange.
    return isLineBreak(c) || c == u'\v' || c == u'\f';
}

QString TranscriptText::tokenTag(const QString &token)
{
    return kTokenOpen + token + QStringLiteral("}}");
}

QString TranscriptText::newTranscriptToken(const QDateTime &now)
{
    // A plain decimal number, so the token cannot contain the braces that close its tag.
    return QString::number(now.toMSecsSinceEpoch());
}

std::optional<QString> TranscriptText::lastTranscriptToken(const QString &text)
{
    const qsizetype open = text.lastIndexOf(kTokenOpen);
    if (open < 0)
        return std::nullopt;
    const qsizetype from = open + kTokenOpen.size();
    const qsizetype close = text.indexOf(QStringLiteral("}}"), from);
    // Covers both missing braces, where close is -1, and an empty token, where close equals from.
    if (close <= from)
        return std::nullopt;
    return text.mid(from, close - from);
}

QString TranscriptText::placeholderLine(const QString &status, const QString &token)
{
    return u'_' + status + u' ' + tokenTag(token) + u'_';
}

TextRange TranscriptText::lineRange(QStringView text, qsizetype at)
{
    const qsizetype n = text.size();
    at = std::clamp<qsizetype>(at, 0, n);
    // Inside a CR LF pair the line is the one the pair ends.
    qsizetype back = at;
    // In "a", CR, LF, "b" with at 2, back becomes 1 and the range runs from 0 to 3. Without the
    // step the LF would count as a line of its own.
    if (back > 0 && back < n && text[back - 1] == u'\r' && text[back] == u'\n')
        --back;
    qsizetype start = back;
    while (start > 0 && !isLineBreak(text[start - 1]))
        --start;
    qsizetype end = back;
    while (end < n && !isLineBreak(text[end]))
        ++end;
    // A last line without a break ends at n. A position at n behind a final break gives an empty
    // range.
    if (end < n)
        end += (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1;
    return { start, end - start };
}

TextRange TranscriptText::lineContents(QStringView text, TextRange line)
{
    qsizetype end = line.end();
    while (end > line.location && isLineBreak(text[end - 1]))
        --end;
    return { line.location, end - line.location };
}

bool TranscriptText::isTranscriptHeadingLine(QStringView line)
{
    const QString trimmed = trimWhitespace(line);
    if (!trimmed.startsWith(u'#'))
        return false;
    qsizetype hashes = 0;
    while (hashes < trimmed.size() && trimmed[hashes] == u'#')
        ++hashes;
    const QStringView title = trimmedBlanks(QStringView(trimmed).mid(hashes));
    // The title must match in full and in case, so "## Transcript of Monday" is no match. Both
    // languages count, whatever the interface uses.
    return title == QStringLiteral("Transkript") || title == QStringLiteral("Transcript");
}

bool TranscriptText::isRecordingHeadingLine(QStringView line)
{
    const QString trimmed = trimWhitespace(line);
    return trimmed.startsWith(QStringLiteral("### Aufnahme "))
        || trimmed.startsWith(QStringLiteral("### Recording "));
}

std::optional<TextRange> TranscriptText::transcriptHeadingLine(const QString &text)
{
    // Below the text's size a line holds at least one character, so each turn moves forward and
    // the loop ends.
    for (qsizetype at = 0; at < text.size();) {
        const TextRange line = lineRange(text, at);
        if (isTranscriptHeadingLine(QStringView(text).mid(line.location, line.length)))
            return line;
        at = line.end();
    }
    return std::nullopt;
}

std::optional<TextRange> TranscriptText::recordingHeadingRange(TextRange range, const QString &text)
{
    qsizetype above = range.location;
    // Looks at no more than three lines above the range; blank ones are skipped and the first
    // other line decides. Position above - 1 lies in the break of the previous line, for which
    // lineRange gives that line. With a heading, a blank line and the placeholder, the second turn
    // finds the heading, and the result runs from there to the end of the range.
    for (int looked = 0; looked < 3 && above > 0; ++looked) {
        const TextRange line = lineRange(text, above - 1);
        above = line.location;
        const QStringView content = QStringView(text).mid(line.location, line.length);
        if (trimWhitespace(content).isEmpty())
            continue;
        if (isRecordingHeadingLine(content))
            return TextRange { line.location, range.end() - line.location };
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TranscriptText::Section> TranscriptText::transcriptSection(
    const QString &recording, const QString &text)
{
    // The brackets on both sides tie the match to a whole link target, so a longer file name that
    // merely contains this one is not taken for it.
    const QString needle
        = QStringLiteral("](") + RecordingNames::encodedFileName(QFileInfo(recording).fileName()) + u')';
    const qsizetype link = text.indexOf(needle);
    if (link < 0)
        return std::nullopt;
    const qsizetype linkEnd = link + needle.size();
    const qsizetype marker = text.indexOf(endMarker(), linkEnd);
    if (marker < 0)
        return std::nullopt;
    // A heading between link and marker means that the marker closes a later section. Replacing up
    // to it would swallow that heading.
    static const QRegularExpression headingStart = icuRegex(QStringLiteral("\\n#{1,6} "));
    if (headingStart.match(QStringView(text).mid(linkEnd, marker - linkEnd)).hasMatch())
        return std::nullopt;
    if (link == 0)
        return std::nullopt;
    std::optional<TextRange> heading;
    // Each match overwrites the one before, so the transcript heading nearest above the link
    // remains.
    for (qsizetype at = 0; at <= link;) {
        const TextRange line = lineRange(text, at);
        if (isTranscriptHeadingLine(QStringView(text).mid(line.location, line.length)))
            heading = line;
        // A line that does not lead past its own start would keep the loop going forever.
        if (line.end() <= at)
            break;
        at = line.end();
    }
    // A link within the heading line itself does not count as the section's origin line.
    if (!heading || (link >= heading->location && link < heading->end()))
        return std::nullopt;
    // An end marker between heading and link shows that this heading's section is already closed,
    // so the link lies outside it.
    const qsizetype earlierMarker = text.indexOf(endMarker(), heading->end());
    if (earlierMarker >= 0 && earlierMarker < link)
        return std::nullopt;
    // The range takes in everything from the heading to the end marker. The trimmed heading goes
    // along so that a replacement can keep its level and language.
    const qsizetype end = marker + endMarker().size();
    return Section { { heading->location, end - heading->location },
        trimWhitespace(QStringView(text).mid(heading->location, heading->length)) };
}

QString TranscriptText::originLine(const QDateTime &recorded, std::optional<double> seconds,
    const std::optional<QString> &model, const std::optional<QString> &linkedName)
{
    QStringList parts { L("Recording from %@", CalendarService::displayDateTime(recorded)) };
    if (seconds)
        parts.append(L("Duration %@", durationText(*seconds)));
    if (model) {
        QString name = QFileInfo(*model).completeBaseName();
        // A model file "ggml-small.bin" is shown as "small".
        if (name.startsWith(QStringLiteral("ggml-")))
            name.remove(0, 5);
        parts.append(L("Model %@", name));
    }
    if (linkedName)
        parts.append(L("[Listen to recording](%@)", RecordingNames::encodedFileName(*linkedName)));
    const QString joined = parts.join(QStringLiteral(" · "));
    // The line is set in emphasis. An underscore inside, as in a file name, could end emphasis
    // opened with an underscore, so asterisks take over then.
    const QChar wrap = joined.contains(u'_') ? u'*' : u'_';
    return wrap + joined + wrap;
}

QString TranscriptText::transcriptOrigin(
    const QString &audio, const std::optional<QString> &model, bool keepsAudio)
{
    const QFileInfo info(audio);
    QDateTime recorded = info.birthTime();
    // Not every file system records a creation time; the present moment stands in.
    if (!recorded.isValid())
        recorded = QDateTime::currentDateTime();
    return originLine(
        recorded, audioDuration(audio), model, keepsAudio ? std::optional(info.fileName()) : std::nullopt);
}

QString TranscriptText::transcriptParagraphs(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        // The end of the text acts as a last break, so a final line without one is taken too. It
        // is tested first because text[at] would be out of range there.
        if (at == text.size() || isNewline(text[at])) {
            const QString line = trimWhitespace(QStringView(text).mid(start, at - start));
            if (!line.isEmpty())
                lines.append(line);
            start = at + 1;
        }
    }
    // A text of nothing but white space comes back unchanged.
    if (lines.isEmpty())
        return text;
    static const QString sentenceEnds = QStringLiteral(".!?…");
    QStringList paragraphs;
    QString paragraph;
    qsizetype length = 0; // characters as the reader counts them, not UTF-16 units
    for (const QString &line : std::as_const(lines)) {
        if (!paragraph.isEmpty()) {
            paragraph += u' ';
            ++length;
        }
        paragraph += line;
        length += graphemeCount(line);
        // Both conditions must hold. At 390 characters a paragraph goes on even after a full stop,
        // and beyond 400 it still waits for a line that ends a sentence. No collected line is
        // empty, so back() has a character to read.
        if (length >= 400 && sentenceEnds.contains(paragraph.back())) {
            paragraphs.append(paragraph);
            paragraph.clear();
            length = 0;
        }
    }
    // The rest becomes a paragraph of its own, however short and whatever it ends with.
    if (!paragraph.isEmpty())
        paragraphs.append(paragraph);
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString TranscriptText::durationText(double seconds)
{
    const qint64 total = wholeSeconds(seconds);
    // 3725 seconds give 1:02:05, and 65 give 1:05.
    if (total >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

QString TranscriptText::secondsText(double seconds)
{
    // Tenths with the locale's decimal sign below a minute. Above, hours are not split off, unlike
    // in durationText: 3725 gives 62:05 min.
    if (seconds < 60)
        return QLocale().toString(seconds, 'f', 1) + QStringLiteral(" s");
    const qint64 total = wholeSeconds(seconds);
    return QString::asprintf("%lld:%02lld min", total / 60, total % 60);
}

std::optional<double> TranscriptText::audioDuration(const QString &path)
{
    const std::optional<double> seconds = AudioFiles::duration(path);
    // A length of zero counts as unknown, so originLine leaves the duration out.
    if (seconds && *seconds > 0)
        return seconds;
    return std::nullopt;
}

} // namespace mirvo
