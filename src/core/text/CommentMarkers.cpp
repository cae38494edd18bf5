/*
 * Deletes comment openers and closers in rounds: "<!<!----" first shrinks to "<!--", which the
 * next round removes.
 */
#include "core/text/CommentMarkers.h"

namespace mirvo {

QString withoutCommentMarkers(QString text)
{
    static const QString opener = QStringLiteral("<!--");
    static const QString closer = QStringLiteral("-->");
    while (text.contains(opener) || text.contains(closer)) {
        text.remove(opener);
        text.remove(closer);
    }
    return text;
}

} // namespace mirvo
