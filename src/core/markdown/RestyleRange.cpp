#include "core/markdown/RestyleRange.h"

#include "core/markdown/FencedCode.h"
#include "core/markdown/TextLines.h"
#include "core/markdown/TranscriptSections.h"

#include "core/text/Text.h"

#include <algorithm>
#include <optional>

namespace mirvo {

TextRange RestyleRange::around(TextRange range, const QString &text)
{
    return grow(range, text, true);
}

TextRange RestyleRange::constructsAround(TextRange range, const QString &text)
{
    return grow(range, text, false);
}

TextRange RestyleRange::grow(TextRange range, const QString &text, bool afterEdit)
{
    const qsizetype n = text.size();
    if (n == 0)
        return range;
    qsizetype start = std::clamp<qsizetype>(range.location, 0, n);
    qsizetype end = std::min(n, range.end());
    end = std::max(end, start);
    const auto continuesBlock = [&](qsizetype lineStart, qsizetype lineEnd) {
        const QString trimmed = trimBlanks(QStringView(text).mid(lineStart, lineEnd - lineStart));
        return trimmed.startsWith(u'|') || trimmed.startsWith(u'>');
    };
    while (start >= 1) {
        const qsizetype at = std::min(start - 1, n - 1);
        const qsizetype ls = TextLines::startAt(text, at);
        if (!continuesBlock(ls, TextLines::endAt(text, at)))
            break;
        start = ls;
    }
    while (end < n) {
        const qsizetype at = std::min(end, n - 1);
        const qsizetype le = TextLines::endAt(text, at);
        if (!continuesBlock(TextLines::startAt(text, at), le))
            break;
        end = le;
    }
    const auto probe = [&] { return TextRange { start, std::max<qsizetype>(end - start, 1) }; };
    if (const auto block = FencedCode::meeting(text, probe())) {
        start = std::min(start, block->location);
        end = std::max(end, block->end());
    }
    // Inside a transcript every line looks alike but for where the section begins and ends: an
    // edit that leaves the sections where they were restyles its own lines. One that moves a
    // section's start or end takes in the lines where the sections changed and the line on each
    // side, which keeps the room around the box.
    if (const auto changed = afterEdit ? TranscriptSections::changedByLastEdit(text) : std::nullopt) {
        if (changed->length > 0) {
            start = std::min(
                start, changed->location > 0 ? TextLines::startAt(text, changed->location - 1) : 0);
            end = std::max(end, changed->end() < n ? TextLines::endAt(text, changed->end()) : n);
        }
        return { start, end - start };
    }
    // Not known what the last edit changed: the sections the edit meets are restyled whole.
    for (const TextRange section : TranscriptSections::cached(text)) {
        if (overlaps(section, probe())) {
            start = std::min(start, section.location);
            end = std::max(end, section.end());
        }
    }
    return { start, end - start };
}

} // namespace mirvo
