/*
 * Finds line bounds, checks a range against the body's start and the text's end, and replays a
 * rule's changes on its own copy of the text.
 */
#include "core/markdown/TextEdit.h"

#include <algorithm>

namespace mirvo {

TextRange TextEdit::lineAt(qsizetype pos) const
{
    const qsizetype at = std::clamp<qsizetype>(pos, 0, text.size());
    // At 0 the search is skipped, since lastIndexOf() takes -1 as the last character.
    const qsizetype start = at == 0 ? 0 : text.lastIndexOf(u'\n', at - 1) + 1;
    const qsizetype nl = text.indexOf(u'\n', at);
    return { start, (nl < 0 ? text.size() : nl) - start };
}

QString TextEdit::lineText(qsizetype pos) const
{
    const TextRange line = lineAt(pos);
    return text.mid(line.location, line.length);
}

bool TextEdit::writable(TextRange range) const
{
    return range.location >= bodyStart && range.length >= 0 && range.end() <= text.size();
}

QString EditResult::appliedTo(QString text) const
{
    // The order matters: each range counts on the changes before it.
    for (const TextChange &change : changes)
        text.replace(change.range.location, change.range.length, change.with);
    return text;
}

} // namespace mirvo
