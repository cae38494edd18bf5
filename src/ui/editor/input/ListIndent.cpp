#include "ui/editor/input/ListIndent.h"

#include "core/markdown/LinePatterns.h"

#include <QTextBlock>

namespace mirvo {

qsizetype ListIndent::leadingIndent(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    return i;
}

QString ListIndent::indentUnit(const QTextBlock &block, int direction)
{
    const QString twoBlanks(2, u' ');
    const qsizetype own = leadingIndent(block.text());
    for (QTextBlock above = block.previous(); above.isValid(); above = above.previous()) {
        const QString line = above.text();
        if (line.trimmed().isEmpty())
            return twoBlanks;
        const qsizetype indent = leadingIndent(line);
        const bool passOver = direction >= 1 ? indent > own : indent >= own;
        if (passOver)
            continue;
        const QRegularExpressionMatch m = LinePatterns::listLinePrefix().match(line);
        if (!m.hasMatch())
            return twoBlanks;
        return QString(m.capturedLength(2) + 1, u' ');
    }
    return twoBlanks;
}

} // namespace mirvo
