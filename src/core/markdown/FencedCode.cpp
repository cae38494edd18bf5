#include "core/markdown/FencedCode.h"

#include "core/markdown/TextLines.h"

#include <algorithm>

namespace mirvo {

namespace {

// The end of the fenced code block that opens on the line at lineStart: the first later line
// that holds a fence and nothing but blanks, as the block pattern finds it.
std::optional<TextRange> fenceBlockAt(const QString &text, qsizetype lineStart, qsizetype openingEnd)
{
    if (openingEnd <= 0 || text.at(openingEnd - 1) != u'\n')
        return std::nullopt;
    for (qsizetype p = openingEnd; p < text.size();) {
        const qsizetype le = TextLines::endAt(text, p);
        const qsizetype ce = TextLines::contentEnd(text, p, le);
        QStringView line = QStringView(text).mid(p, ce - p);
        while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t'))
            line = line.mid(1);
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
            line.chop(1);
        if (line == u"```")
            return TextRange { lineStart, ce - lineStart };
        p = le;
    }
    return std::nullopt;
}

} // namespace

std::optional<TextRange> FencedCode::meeting(const QString &text, TextRange probe)
{
    for (qsizetype pos = 0; pos < text.size();) {
        // A single-character search is much faster than a search for the three backticks.
        const qsizetype tick = text.indexOf(u'`', pos);
        if (tick < 0)
            return std::nullopt;
        if (tick + 3 > text.size() || text.at(tick + 1) != u'`' || text.at(tick + 2) != u'`') {
            pos = tick + 1;
            continue;
        }
        const qsizetype lineStart = TextLines::startAt(text, tick);
        const qsizetype openingEnd = TextLines::endAt(text, tick);
        bool opensLine = true;
        for (qsizetype i = lineStart; i < tick; ++i)
            opensLine = opensLine && (text.at(i) == u' ' || text.at(i) == u'\t');
        if (!opensLine) {
            pos = openingEnd;
            continue;
        }
        if (lineStart >= probe.end())
            return std::nullopt; // every later block starts behind the probe
        const std::optional<TextRange> block = fenceBlockAt(text, lineStart, openingEnd);
        if (!block) {
            pos = openingEnd;
            continue;
        }
        if (overlaps(*block, probe))
            return block;
        pos = block->end();
    }
    return std::nullopt;
}

} // namespace mirvo
