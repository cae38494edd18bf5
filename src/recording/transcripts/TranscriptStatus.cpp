/*
 * Turns the state of a recording into the translated sentence shown in its placeholder line.
 * Details are reduced to one line without comment markers before they enter a sentence, and error
 * messages pass through cleanedFailureMessage, which also replaces underscores and limits the
 * length. Nothing is kept between calls.
 */
#include "recording/transcripts/TranscriptStatus.h"

#include "core/i18n/Localization.h"
#include "core/text/InertText.h"
#include "core/text/Text.h"
#include "recording/transcripts/TranscriptText.h"

#include <QTextBoundaryFinder>

namespace mirvo {

QString transcriptStatusText(TranscriptStatus status, const QString &detail)
{
    // Each state returns its own text and there is no default, so a compiler can warn when a new
    // state is left out. The empty string at the end serves only a value outside the enumeration.
    switch (status) {
    case TranscriptStatus::readyToRecord:
        return L("Ready to record …");
    case TranscriptStatus::recording:
        return L("Recording …");
    case TranscriptStatus::transcriptionRunning:
        return L("Transcription running …");
    case TranscriptStatus::transcriptionPending:
        return L("Transcription pending — File → “Transcribe recording”");
    case TranscriptStatus::recordingCancelled:
        return L("Recording cancelled");
    case TranscriptStatus::recordingIsAt:
        // Not passed through cleanedFailureMessage: replaced underscores or a cut would turn the
        // location into a wrong one.
        return L("Recording is at %@", InertText::withoutMarkers(InertText::oneLine(detail)));
    case TranscriptStatus::noAudio:
        return L("Recording contained no audio (%@)", InertText::withoutMarkers(InertText::oneLine(detail)));
    case TranscriptStatus::helperMissing:
        return L("Transcription not possible — whisper-cli missing");
    case TranscriptStatus::noModel:
        return L("No model loaded — Settings → Transcription");
    case TranscriptStatus::transcriptionFailed:
        return L("Transcription failed: %@ — File → “Transcribe recording”", cleanedFailureMessage(detail));
    case TranscriptStatus::transcriptionInterrupted:
        return L("Transcription interrupted — File → “Transcribe recording” starts it again");
    case TranscriptStatus::recordingInterrupted:
        return L("Recording interrupted — the program ended; record again");
    case TranscriptStatus::recordingRecovered:
        return L(
            "Recording interrupted — what was recorded until then is in %@; File → “Transcribe recording”",
            InertText::withoutMarkers(InertText::oneLine(detail)));
    case TranscriptStatus::recordingStopped:
        return L(
            "Recording stopped: %@ — what was recorded until then is kept; File → “Transcribe recording”",
            cleanedFailureMessage(detail));
    case TranscriptStatus::recordingLost:
        return L("Recording stopped: %@ — nothing could be kept", cleanedFailureMessage(detail));
    }
    return {};
}

QString cleanedFailureMessage(const QString &message)
{
    // Every line end, not only LF: a CR left in would split the placeholder line in two.
    QString text = InertText::withoutMarkers(InertText::oneLine(message));
    text.replace(u'_', u'-');
    // Trimmed before counting, so that outer blanks use up none of the limit.
    text = trimBlanks(text);
    // Counted and cut in characters as the reader sees them, never inside one.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype cut = -1;
    // The finder returns -1 past the end, which stops the loop; for an empty text that happens at
    // once.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        ++count;
        // The end of the 139th character, which leaves room for the ellipsis as the 140th.
        if (count == 139)
            cut = at;
    }
    // A text of exactly 140 characters stays whole, while one of 141 becomes 139 and the ellipsis.
    // The cut position is set by then, since the count has passed 139.
    if (count >= 141)
        text = text.left(cut) + QStringLiteral("…");
    return text;
}

} // namespace mirvo
