/*
 * Separates a raw text into "\n"-ended lines plus a list of the terminators they had, and puts the
 * two together again. The list runs parallel to the "\n" characters by index, so code that adds or
 * removes lines has to keep it in step, or later lines get the wrong terminator.
 */
#include "core/markdown/LineEnds.h"

namespace mirvo {

LineEnds::Split LineEnds::split(const QString &raw)
{
    Split out;
    out.text.reserve(raw.size());
    const qsizetype n = raw.size();
    const QChar *s = raw.constData();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int kind = -1;
        qsizetype width = 1;
        if (c == u'\n') {
            kind = lf;
        } else if (c == u'\r') {
            // The pair is tested before the lone "\r", otherwise "\r\n" would count as two line
            // ends.
            if (i + 1 < n && s[i + 1] == u'\n') {
                kind = crlf;
                width = 2;
            } else {
                kind = cr;
            }
        } else if (c == u'\u2029') {
            kind = paragraph;
        }
        if (kind < 0)
            continue;
        out.text.append(QStringView(s + from, i - from));
        out.text.append(u'\n');
        if (out.ends.isEmpty())
            out.dominant = kind;
        out.ends.append(kind);
        // The loop adds one itself, so only the second character of "\r\n" is skipped here.
        i += width - 1;
        from = i + 1;
    }
    // Text after the last line end gets no entry: "a\r\nb" gives "a\nb" with `ends` holding just
    // crlf.
    out.text.append(QStringView(s + from, n - from));
    return out;
}

QString LineEnds::terminator(int kind)
{
    switch (kind) {
    case crlf:
        return QStringLiteral("\r\n");
    case cr:
        return QStringLiteral("\r");
    case paragraph:
        return QString(QChar(0x2029));
    default:
        return QStringLiteral("\n");
    }
}

QString LineEnds::join(const QString &text, const QList<int> &ends, int fallback)
{
    QString out;
    // One extra character per line end is enough, as "\r\n", the longest terminator, is one longer
    // than "\n".
    out.reserve(text.size() + ends.size());
    qsizetype from = 0;
    qsizetype line = 0;
    for (;;) {
        const qsizetype nl = text.indexOf(u'\n', from);
        if (nl < 0)
            break;
        out.append(QStringView(text).mid(from, nl - from));
        // A negative entry also takes the fallback; entries beyond the last line end are ignored.
        const int kind = line < ends.size() && ends[line] >= 0 ? ends[line] : fallback;
        if (kind == lf)
            out.append(u'\n');
        else
            out.append(terminator(kind));
        from = nl + 1;
        ++line;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

} // namespace mirvo
