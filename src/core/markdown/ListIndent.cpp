/*
 * Measures a line's leading blanks and derives an indent step from the lines above it, walking
 * upwards from the given line until one of them decides.
 */
#include "core/markdown/ListIndent.h"

#include "core/markdown/LinePatterns.h"

namespace mirvo {

qsizetype ListIndent::leadingIndent(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    return i;
}

QString ListIndent::indentUnit(const QString &text, qsizetype lineStart, int direction)
{
    const QString twoBlanks(2, u' ');
    const qsizetype lineEnd = text.indexOf(u'\n', lineStart);
    const qsizetype own
        = leadingIndent(QStringView(text).mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart));
    for (qsizetype end = lineStart - 1; end >= 0;) {
        // At 0 the line is empty and starts the text; searching from -1 would begin at the text's
        // last character instead.
        const qsizetype start = end == 0 ? 0 : text.lastIndexOf(u'\n', end - 1) + 1;
        const QString line = text.mid(start, end - start);
        end = start - 1;
        if (line.trimmed().isEmpty())
            return twoBlanks;
        const qsizetype indent = leadingIndent(line);
        // For Tab a line at the same depth decides, as the new parent; Shift+Tab needs a shallower
        // one.
        const bool passOver = direction >= 1 ? indent > own : indent >= own;
        if (passOver)
            continue;
        const QRegularExpressionMatch m = LinePatterns::listLinePrefix().match(line);
        if (!m.hasMatch())
            return twoBlanks;
        // "-" gives two blanks, "10." gives four.
        return QString(m.capturedLength(2) + 1, u' ');
    }
    return twoBlanks;
}

} // namespace mirvo
