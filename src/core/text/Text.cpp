#include "core/text/Text.h"

#include <QStringDecoder>

namespace mirvo {

std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes)
{
    // Stateless: a character cut off at the end is an error, not something held back for more
    // bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString trimBlanks(QStringView text)
{
    return trimmedBlanks(text).toString();
}

QString trimWhitespace(QStringView text)
{
    // QChar::isSpace covers blanks, tabs and line breaks (including NEL, LS and PS).
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].isSpace())
        ++b;
    while (e > b && text[e - 1].isSpace())
        --e;
    return text.mid(b, e - b).toString();
}

QString withLineEndingOf(QStringView line, const QString &replacement)
{
    if (line.endsWith(u'\r') && !replacement.endsWith(u'\r'))
        return replacement + u'\r';
    return replacement;
}

} // namespace mirvo
