/*
 * Works out edits of Markdown text for line prefixes, inserted blocks and colour spans. The text
 * itself is not changed: each operation returns the range to replace, the replacement and the
 * selection to set afterwards, and no state is kept between calls. Toggling first widens the
 * selection to whole lines, judges them all together, and then rebuilds them in a second pass.
 * Both colour commands begin by looking for a span at the selection's start, which decides what
 * they replace.
 */
#include "core/markdown/BlockEdit.h"

#include "core/markdown/StylerPatterns.h"
#include "core/markdown/TextLines.h"
#include "core/text/Text.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace mirvo {

namespace {

// The task box stands before the plain bullet in the alternation, so "- [ ] a" matches "- [ ] "
// and not just "- ". Each marker needs white space after it: "#tag" has no prefix.
const QRegularExpression &blockPrefixRE()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*)(#{1,6}\s+|>\s+|[-*+]\s+\[[ xX/>-]\]\s+|[-*+]\s+|\d+\.\s+))"));
    return re;
}

// Anchored at both ends, so it accepts a number prefix such as "12. " and nothing more. It tests
// the requested prefix as well as the one a line already has.
const QRegularExpression &numberPrefixRE()
{
    static const QRegularExpression re(QStringLiteral(R"(^\d+\.\s+$)"));
    return re;
}

// Views into the text being edited, valid only while that text lives unchanged. `lineBreak` is
// empty for a last line that has none.
struct Line
{
    QStringView content;
    QStringView lineBreak;
};

// The lines the selection touches, each with its line break. A selection that ends right after
// a line break does not reach into the next line.
TextRange lineRangeOf(const QString &text, TextRange selection)
{
    const qsizetype start = TextLines::startAt(text, selection.location);
    // The last selected character, not the position after it: in "a\nb" a selection of the first
    // two characters ends on the line break, and "b" stays out.
    const qsizetype last = selection.length > 0 ? selection.end() - 1 : selection.location;
    const qsizetype end = selection.location >= text.size() && selection.length == 0
        ? text.size()
        : TextLines::endAt(text, std::max(last, start));
    return { start, end - start };
}

} // namespace

std::optional<BlockEdit> BlockEdit::toggleLinePrefix(
    const QString &text, TextRange selection, const QString &prefix)
{
    const TextRange block = lineRangeOf(text, selection);
    const QStringView old = QStringView(text).mid(block.location, block.length);
    QList<Line> lines;
    // The second condition gives an empty block one empty line, so that a prefix can be put there.
    // A line break at the end adds no further line.
    for (qsizetype p = 0; p < old.size() || lines.isEmpty();) {
        const qsizetype nl = old.indexOf(u'\n', p);
        if (nl < 0) {
            lines.append({ old.mid(p), {} });
            break;
        }
        lines.append({ old.mid(p, nl - p), old.mid(nl, 1) });
        p = nl + 1;
    }

    const auto hasText = [](QStringView s) {
        return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return !isBlank(c); });
    };
    // Blank lines are left alone beside lines with text, but when all lines are blank each one
    // takes the prefix.
    const bool anyText
        = std::any_of(lines.cbegin(), lines.cend(), [&](const Line &l) { return hasText(l.content); });
    const bool numbered = numberPrefixRE().match(prefix).hasMatch();

    struct Parts
    {
        bool target;
        QStringView indent;
        QStringView existing;
        QStringView rest;
    };
    QList<Parts> parts;
    parts.reserve(lines.size());
    bool allCarry = true;
    for (const Line &l : lines) {
        qsizetype indent = 0;
        while (indent < l.content.size() && (l.content[indent] == u' ' || l.content[indent] == u'\t'))
            ++indent;
        const QRegularExpressionMatch m = blockPrefixRE().match(l.content);
        // "  - [ ] a" splits into the indent of two blanks, the existing prefix "- [ ] " and the
        // rest "a". Without a prefix `prefixEnd` equals the indent and the existing part is empty.
        const qsizetype prefixEnd = m.hasMatch() && m.capturedEnd() > indent ? m.capturedEnd() : indent;
        Parts p { !anyText || hasText(l.content), l.content.left(indent),
            l.content.mid(indent, prefixEnd - indent), l.content.mid(prefixEnd) };
        if (p.target) {
            // Apart from numbers the prefix must match exactly, so asking for "- " on a "* " line
            // replaces the bullet instead of removing it.
            const bool carries
                = numbered ? numberPrefixRE().match(p.existing).hasMatch() : p.existing == prefix;
            allCarry = allCarry && carries;
        }
        parts.append(p);
    }

    QString replacement;
    replacement.reserve(old.size() + lines.size() * prefix.size());
    int number = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parts &p = parts[i];
        if (!p.target) {
            replacement.append(lines[i].content);
        } else if (allCarry) {
            replacement.append(p.indent);
            replacement.append(p.rest);
        } else {
            replacement.append(p.indent);
            // Only lines that take the prefix are counted: "a", a blank line and "b" become "1.
            // a", the blank line and "2. b".
            replacement.append(numbered ? QString::number(++number) + QStringLiteral(". ") : prefix);
            replacement.append(p.rest);
        }
        replacement.append(lines[i].lineBreak);
    }
    if (replacement == old)
        return std::nullopt;

    const qsizetype newEnd = block.location + replacement.size();
    TextRange after;
    if (selection.length == 0) {
        // The caret keeps its distance from the block's end, as the change lies at the line's
        // front: in "abc" with the caret at 1, adding "- " moves it to 3. When a removed prefix
        // held the caret, the result is limited to the block's start.
        const qsizetype distance = block.end() - std::min(selection.location, block.end());
        after = { std::max(block.location, newEnd - distance), 0 };
    } else {
        const qsizetype trailing = lines.last().lineBreak.size();
        after = { block.location, replacement.size() - trailing };
    }
    return BlockEdit { block, replacement, after };
}

BlockEdit BlockEdit::insertLineBlock(
    const QString &text, TextRange selection, const QString &block, std::optional<qsizetype> caretOffset)
{
    const qsizetype lineStart = TextLines::startAt(text, selection.location);
    const QStringView before = QStringView(text).mid(lineStart, selection.location - lineStart);
    const bool ownLine = std::all_of(before.cbegin(), before.cend(), [](QChar c) { return isBlank(c); });
    const QString lead = ownLine ? QString() : QStringLiteral("\n");
    // Without an offset the caret goes past the block and its line break. For "---" inserted at
    // the end of "ab", that is 2 + 1 + 4 = 7.
    const qsizetype caret = selection.location + lead.size() + caretOffset.value_or(block.size() + 1);
    return { selection, lead + block + u'\n', { caret, 0 } };
}

std::optional<BlockEdit::ColorSpan> BlockEdit::colorSpan(const QString &text, qsizetype location)
{
    if (text.isEmpty())
        return std::nullopt;
    // Lets a location at the very end of the text still find a line. The comparison below uses the
    // location as it was passed.
    const qsizetype at = std::clamp<qsizetype>(location, 0, text.size() - 1);
    const qsizetype start = TextLines::startAt(text, at);
    const qsizetype end = TextLines::endAt(text, at);
    const QStringView line = QStringView(text).mid(start, end - start);
    auto it = StylerPatterns::get().colorSpan.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Captures count from the start of the line, so `start` turns them into positions in the
        // text. Group 1 is the colour and group 2 the coloured text.
        const qsizetype from = start + m.capturedStart(2);
        const qsizetype to = start + m.capturedEnd(2);
        if (from <= location && location <= to) {
            return ColorSpan { { start + m.capturedStart(0), m.capturedLength(0) },
                { start + m.capturedStart(1), m.capturedLength(1) }, { from, to - from } };
        }
    }
    return std::nullopt;
}

BlockEdit BlockEdit::textColor(const QString &text, TextRange selection, const QString &hex)
{
    // Only the colour value is replaced. The selection stays right because it is expected to be
    // replaced by one of equal length, "#" and six digits.
    if (const auto span = colorSpan(text, selection.location))
        return { span->color, hex, selection };
    const QString inner
        = selection.length > 0 ? text.mid(selection.location, selection.length) : QStringLiteral("Text");
    const QString open = QStringLiteral("<span style=\"color:") + hex + QStringLiteral("\">");
    // Selects the inner text, not the tags: for "#112233" the opening tag has 28 characters, so a
    // word of 4 at position 10 is selected at 38.
    return { selection, open + inner + QStringLiteral("</span>"),
        { selection.location + open.size(), inner.size() } };
}

std::optional<BlockEdit> BlockEdit::clearTextColor(const QString &text, TextRange selection)
{
    const auto span = colorSpan(text, selection.location);
    if (!span)
        return std::nullopt;
    const QString inner = text.mid(span->text.location, span->text.length);
    // With the opening tag gone, the inner text starts where the whole span did.
    return BlockEdit { span->whole, inner, { span->whole.location, inner.size() } };
}

} // namespace mirvo
