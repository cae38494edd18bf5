/*
 * Joins a transcript with speaker spans into labelled paragraphs, and reads attendee names and
 * speaker counts from text. attributeSpeakers first gives each segment a speaker by overlap, then
 * fills the gaps, numbers the speakers and merges neighbouring segments of the same one.
 * defaultSpeakerCount builds on attendees; parseSpeakerCount stands alone.
 */
#include "recording/transcription/SpeakerAttribution.h"

#include "core/i18n/Localization.h"
#include "recording/transcription/HelperText.h"

#include <QHash>
#include <QRegularExpression>

namespace mirvo::SpeakerAttribution {

std::optional<QString> attributeSpeakers(
    const QList<TranscriptSegment> &transcript, const QList<SpeakerSegment> &spans)
{
    if (transcript.isEmpty() || spans.isEmpty())
        return std::nullopt;
    QList<std::optional<int>> speakerOf;
    speakerOf.reserve(transcript.size());
    for (const TranscriptSegment &segment : transcript) {
        // Speakers in the order they first overlap, so that equal totals go to the first.
        QList<int> order;
        QHash<int, double> totals;
        for (const SpeakerSegment &span : spans) {
            // Segment 4 to 10 and span 6 to 12 share 10 - 6 = 4 seconds; the result is zero or
            // negative when they do not overlap.
            const double overlap = std::min(span.end, segment.end) - std::max(span.start, segment.start);
            if (overlap <= 0)
                continue;
            if (!totals.contains(span.speaker))
                order << span.speaker;
            totals[span.speaker] += overlap;
        }
        std::optional<int> best;
        for (int speaker : order) {
            // Strictly greater, so a later speaker with an equal total does not replace the
            // earlier one.
            if (!best || totals.value(speaker) > totals.value(*best))
                best = speaker;
        }
        speakerOf << best;
    }
    // A segment without overlap takes the speaker before it; going forwards carries that speaker
    // across several such segments.
    for (qsizetype i = 1; i < speakerOf.size(); ++i) {
        if (!speakerOf[i])
            speakerOf[i] = speakerOf[i - 1];
    }
    std::optional<int> first;
    for (const auto &speaker : speakerOf) {
        if (speaker) {
            first = speaker;
            break;
        }
    }
    if (!first)
        return std::nullopt;
    // Segments still empty can only lie at the start and take the first known speaker. From here
    // on each entry has a value, which the dereferences below need.
    for (auto &speaker : speakerOf) {
        if (!speaker)
            speaker = first;
        else
            break;
    }

    // Helper numbers 3, 0, 3 become 1, 2, 1.
    QHash<int, int> displayNumber;
    for (const auto &speaker : speakerOf) {
        if (!displayNumber.contains(*speaker))
            displayNumber.insert(*speaker, int(displayNumber.size()) + 1);
    }
    QStringList paragraphs;
    std::optional<int> current;
    QString text;
    // Uses `current`, so it has to run before `current` moves to the next speaker.
    auto emitParagraph = [&] {
        if (!text.isEmpty())
            paragraphs << L("**Speaker %lld:** %@", qint64(displayNumber.value(*current)), text);
        text.clear();
    };
    for (qsizetype i = 0; i < transcript.size(); ++i) {
        const int speaker = *speakerOf[i];
        if (!current)
            current = speaker;
        else if (speaker != *current) {
            emitParagraph();
            current = speaker;
        }
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += transcript[i].text;
    }
    // The last paragraph has no change of speaker after it to emit it.
    emitParagraph();
    return paragraphs.join(QStringLiteral("\n\n"));
}

QStringList attendees(const QString &noteText)
{
    const QStringList lines = noteText.split(HelperText::lineBreaks());
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 30); ++i) {
        QString line = lines[i];
        // Without the asterisks "**Attendees:** Anna, Ben" starts with the keyword.
        line.remove(QLatin1Char('*'));
        line = line.trimmed();
        const QString lower = line.toLower();
        if (!(lower.startsWith(QStringLiteral("teilnehmer")) || lower.startsWith(QStringLiteral("attendees")))
            || !line.contains(QLatin1Char(':')))
            continue;
        QStringList names;
        for (const QString &entry : line.mid(line.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(','))) {
            const QString name = entry.trimmed();
            if (!name.isEmpty())
                names << name;
        }
        // The first matching line decides, even when it names nobody.
        return names;
    }
    return {};
}

int defaultSpeakerCount(const QString &noteText)
{
    return std::max<int>(2, int(attendees(noteText).size()));
}

std::optional<int> parseSpeakerCount(const QString &typed)
{
    bool ok = false;
    const int count = typed.trimmed().toInt(&ok);
    // "+3" gives 3; "0", "21" and "2.5" give none.
    if (!ok || count < 1 || count > 20)
        return std::nullopt;
    return count;
}

} // namespace mirvo::SpeakerAttribution
