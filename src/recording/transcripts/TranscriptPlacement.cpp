/*
 * Builds the section for a finished transcript and puts it into a note's text in memory; writing
 * the file is the caller's part. The targets are tried from the most specific to the least, and
 * the first that fits returns. A requested replacement never falls through to the later targets,
 * so its failure cannot add a second transcript.
 */
#include "recording/transcripts/TranscriptPlacement.h"

#include "core/i18n/Localization.h"
#include "core/text/InertText.h"
#include "recording/transcripts/TranscriptText.h"

namespace mirvo {

QString TranscriptPlacement::body(const QString &transcript, bool speakerLabelled)
{
    // What the helpers said is text in the note: no control characters, none of the markers.
    return InertText::withoutMarkers(
        InertText::lines(speakerLabelled ? transcript : TranscriptText::transcriptParagraphs(transcript)));
}

std::optional<QString> TranscriptPlacement::place(const QString &text, const Input &input)
{
    const QString content = body(input.transcript, input.speakerLabelled);
    const QString tail = u' ' + TranscriptText::endMarker();
    // The end marker sits on the last line of the content. TranscriptText::transcriptSection
    // searches for it later to learn where the section ends.
    const auto section = [&](const QString &heading) {
        return heading + QStringLiteral("\n\n") + input.origin + QStringLiteral("\n\n") + content + tail;
    };
    QString out = text;

    if (input.replace) {
        if (!input.speakerLabelled)
            return std::nullopt;
        const auto found = TranscriptText::transcriptSection(input.audio, text);
        if (!found)
            return std::nullopt;
        return out.replace(found->range.location, found->range.length, section(found->heading));
    }

    if (input.token) {
        const qsizetype at = text.indexOf(TranscriptText::tokenTag(*input.token));
        // A tag that is gone from the text is no failure: the later targets still take the
        // transcript.
        if (at >= 0) {
            // The line break that ended the placeholder line stays.
            TextRange range = TranscriptText::lineContents(text, TranscriptText::lineRange(text, at));
            // With a recording heading just above, the range grows to cover it, so heading and
            // placeholder are replaced together.
            if (const auto heading = TranscriptText::recordingHeadingRange(range, text))
                range = *heading;
            return out.replace(range.location, range.length, section(L("### Transcript")));
        }
    }

    const qsizetype templateAt = text.indexOf(TranscriptText::templateTag());
    if (templateAt >= 0)
        return out.replace(templateAt, TranscriptText::templateTag().size(), section(L("## Transcript")));

    // The existing heading stays, so the inserted text brings none and goes directly below that
    // line.
    if (const auto heading = TranscriptText::transcriptHeadingLine(text)) {
        const QString inserted = u'\n' + input.origin + QStringLiteral("\n\n") + content + tail + u'\n';
        return out.insert(heading->end(), inserted);
    }

    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out + u'\n' + section(L("## Transcript")) + u'\n';
}

} // namespace mirvo
