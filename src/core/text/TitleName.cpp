/*
 * Shortens a name to a UTF-8 byte limit, measuring one grapheme at a time.
 */
#include "core/text/TitleName.h"

#include <QTextBoundaryFinder>

namespace mirvo {

QString TitleName::cut(const QString &name, qsizetype maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // With a limit of 4, "aäöü" counts 1, 3, then 5 bytes, so "aä" stays; a first grapheme over
    // the limit leaves an empty name.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bytes += QStringView(name).mid(kept, next - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    QString out = name.left(kept);
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}

} // namespace mirvo
