/*
 * Gives access by key to the typed attribute layers, and finds lines in the text. Clearing,
 * reading, enumerating and listing keys all go through visitLayer, which turns a run-time key into
 * the matching member and passes it to a generic lambda. Values leave as QVariant through
 * toVariant. The line functions look at the text alone and touch no layer.
 */
#include "ui/editor/StyledText.h"

#include <algorithm>

namespace mirvo {

// The switch has no default, so a compiler can warn when a new key lacks a name. A value outside
// the enum gives a null string.
QString attributeName(TextAttribute key)
{
    switch (key) {
    case TextAttribute::font:
        return QStringLiteral("font");
    case TextAttribute::foregroundColor:
        return QStringLiteral("foregroundColor");
    case TextAttribute::backgroundColor:
        return QStringLiteral("backgroundColor");
    case TextAttribute::paragraphStyle:
        return QStringLiteral("paragraphStyle");
    case TextAttribute::strikethrough:
        return QStringLiteral("strikethrough");
    case TextAttribute::baselineOffset:
        return QStringLiteral("baselineOffset");
    case TextAttribute::quorvelHidden:
        return QStringLiteral("quorvelHidden");
    case TextAttribute::quorvelCheckbox:
        return QStringLiteral("quorvelCheckbox");
    case TextAttribute::quorvelTableRow:
        return QStringLiteral("quorvelTableRow");
    case TextAttribute::quorvelChip:
        return QStringLiteral("quorvelChip");
    case TextAttribute::quorvelDivider:
        return QStringLiteral("quorvelDivider");
    case TextAttribute::quorvelCodeBlock:
        return QStringLiteral("quorvelCodeBlock");
    case TextAttribute::quorvelCallout:
        return QStringLiteral("quorvelCallout");
    case TextAttribute::quorvelTranscript:
        return QStringLiteral("quorvelTranscript");
    case TextAttribute::quorvelFolded:
        return QStringLiteral("quorvelFolded");
    case TextAttribute::quorvelDrawing:
        return QStringLiteral("quorvelDrawing");
    case TextAttribute::quorvelTaskMeta:
        return QStringLiteral("quorvelTaskMeta");
    case TextAttribute::quorvelGlyphChar:
        return QStringLiteral("quorvelGlyphChar");
    case TextAttribute::quorvelWikilink:
        return QStringLiteral("quorvelWikilink");
    case TextAttribute::quorvelLink:
        return QStringLiteral("quorvelLink");
    }
    return {};
}

StyledText::StyledText(QString text)
    : m_text(std::move(text))
{ }

// Self is deduced as const or non-const, so one switch serves both readers and clearAttributes.
// The layers hold different value types, so fn has to accept each of them, as a generic lambda
// does. A new attribute needs a case here, or fn is silently not called for it.
template<typename Self, typename Fn> void StyledText::visitLayer(Self &self, TextAttribute key, Fn &&fn)
{
    switch (key) {
    case TextAttribute::font:
        return fn(self.font);
    case TextAttribute::foregroundColor:
        return fn(self.foreground);
    case TextAttribute::backgroundColor:
        return fn(self.background);
    case TextAttribute::paragraphStyle:
        return fn(self.paragraph);
    case TextAttribute::strikethrough:
        return fn(self.strikethrough);
    case TextAttribute::baselineOffset:
        return fn(self.baselineOffset);
    case TextAttribute::quorvelHidden:
        return fn(self.hidden);
    case TextAttribute::quorvelCheckbox:
        return fn(self.checkbox);
    case TextAttribute::quorvelTableRow:
        return fn(self.tableRow);
    case TextAttribute::quorvelChip:
        return fn(self.chip);
    case TextAttribute::quorvelDivider:
        return fn(self.divider);
    case TextAttribute::quorvelCodeBlock:
        return fn(self.codeBlock);
    case TextAttribute::quorvelCallout:
        return fn(self.callout);
    case TextAttribute::quorvelTranscript:
        return fn(self.transcript);
    case TextAttribute::quorvelFolded:
        return fn(self.folded);
    case TextAttribute::quorvelDrawing:
        return fn(self.drawing);
    case TextAttribute::quorvelTaskMeta:
        return fn(self.taskMeta);
    case TextAttribute::quorvelGlyphChar:
        return fn(self.glyphChar);
    case TextAttribute::quorvelWikilink:
        return fn(self.wikilink);
    case TextAttribute::quorvelLink:
        return fn(self.link);
    }
}

namespace {

// A char16_t goes out as quint16, so a generic reader of glyphChar gets a number: u'A' arrives as
// 65. Other types keep their own type in the variant.
template<typename T> QVariant toVariant(const T &v)
{
    if constexpr (std::is_same_v<T, char16_t>)
        return QVariant::fromValue(quint16(v));
    else
        return QVariant::fromValue(v);
}

} // namespace

void StyledText::clearAttributes(TextRange range)
{
    const TextRange r { std::max<qsizetype>(range.location, 0), range.length };
    // Walks allTextAttributes, so a layer whose key is not in that list would keep its runs and
    // show stale styling.
    for (TextAttribute key : allTextAttributes)
        visitLayer(*this, key, [&](auto &layer) { layer.clear(r); });
}

// Absence and a stored false differ: without a value the result stays invalid, while a stored
// false or 0 comes back as a valid variant.
QVariant StyledText::attribute(TextAttribute key, qsizetype pos, TextRange *effective) const
{
    QVariant result;
    visitLayer(*this, key, [&](const auto &layer) {
        if (const auto v = layer.at(pos, effective, length()))
            result = toVariant(*v);
    });
    return result;
}

void StyledText::enumerate(
    TextAttribute key, TextRange range, const std::function<void(const QVariant &, TextRange)> &fn) const
{
    // Runs carry an exclusive end and callers get a length, so a run from 4 to 9 is reported as {
    // 4, 5 }.
    visitLayer(*this, key, [&](const auto &layer) {
        layer.forEach(range, [&](const auto &run) {
            fn(toVariant(run.value), { run.start, run.end - run.start });
        });
    });
}

// The result follows the order of allTextAttributes, not the order in which the attributes were
// set.
QList<TextAttribute> StyledText::keysAt(qsizetype pos) const
{
    QList<TextAttribute> keys;
    for (TextAttribute key : allTextAttributes)
        visitLayer(*this, key, [&](const auto &layer) {
            if (layer.has(pos))
                keys.append(key);
        });
    return keys;
}

// Positions outside the text are clamped first. In "ab\ncd", 0 to 2 give { 0, 3 } and 3 to 5 give
// { 3, 2 }; in "ab\n", position 3 gives the empty last line { 3, 0 }.
TextRange StyledText::lineRange(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    pos = std::clamp<qsizetype>(pos, 0, n);
    qsizetype start = pos;
    // Looks at the character before start, so a position on a line feed still belongs to the line
    // which that line feed ends.
    while (start > 0 && m_text.at(start - 1) != u'\n')
        --start;
    const qsizetype nl = m_text.indexOf(u'\n', pos);
    const qsizetype end = nl < 0 ? n : nl + 1;
    return { start, end - start };
}

TextRange StyledText::lineRange(TextRange range) const
{
    const TextRange first = lineRange(range.location);
    if (range.length <= 0)
        return first;
    // The last character inside the range decides, not its end, so a range that stops right after
    // a line feed does not pull in the next line. In "ab\ncd", { 0, 3 } stays { 0, 3 } but { 0, 4
    // } grows to { 0, 5 }.
    const TextRange last = lineRange(range.end() - 1);
    return { first.location, std::max(first.end(), last.end()) - first.location };
}

} // namespace mirvo
