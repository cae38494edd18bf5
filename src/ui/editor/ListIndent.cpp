/*
 * Looks upward from a list line for the nearest line it can hang under and measures that line's
 * marker. The search ends at the first blank line, and two blanks stand in when it finds no list
 * item.
 */
#include "ui/editor/ListIndent.h"

#include "core/text/Regex.h"
#include "core/text/Text.h"

namespace mirvo {

namespace {

const QRegularExpression &listLinePrefix()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("^([ \\t]*)([-*+]|\\d+\\.)[ \\t]+"));
    return re;
}

} // namespace

int ListIndent::leadingIndent(QStringView line)
{
    int count = 0;
    while (count < line.size() && (line.at(count) == u' ' || line.at(count) == u'\t'))
        ++count;
    return count;
}

QString ListIndent::indentUnit(TextRange lineRange, const QString &text, int direction)
{
    const QString fallback = QStringLiteral("  ");
    const qsizetype start = std::clamp<qsizetype>(lineRange.location, 0, text.size());
    const int current = leadingIndent(QStringView(text).mid(start, std::max<qsizetype>(lineRange.length, 0)));
    qsizetype lineStart = start;
    while (lineStart > 0) {
        const qsizetype prevEnd = lineStart; // just behind the previous line's line feed
        qsizetype prevStart = 0;
        if (prevEnd >= 2) {
            // Searching from prevEnd - 2 steps over the line feed that ends the previous line.
            const qsizetype nl = text.lastIndexOf(u'\n', prevEnd - 2);
            prevStart = nl < 0 ? 0 : nl + 1;
        }
        lineStart = prevStart;
        const QStringView line = QStringView(text).mid(lineStart, prevEnd - lineStart);
        if (trimWhitespace(line).isEmpty())
            return fallback;
        const int indent = leadingIndent(line);
        // Indenting accepts a line of the same depth as parent; outdenting needs a shallower one.
        const bool deeper = direction > 0 ? indent > current : indent >= current;
        if (deeper)
            continue;
        // Under "10. a" the step is 3 + 1 = 4 blanks; further blanks behind the marker do not
        // count.
        const QRegularExpressionMatch m = listLinePrefix().match(line);
        return m.hasMatch() ? QString(int(m.capturedLength(2)) + 1, u' ') : fallback;
    }
    return fallback;
}

} // namespace mirvo
