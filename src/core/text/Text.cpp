#include "core/text/Text.h"

#include <QStringDecoder>

namespace mirvo {

std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes)
{
    QString text;
    if (!decodeUtf8StrictlyInto(bytes, text))
        return std::nullopt;
    return text;
}

bool decodeUtf8StrictlyInto(QByteArrayView bytes, QString &text)
{
    if (bytes.isEmpty()) {
        text.resize(0);
        return true;
    }
    // Stateless: a character cut off at the end is an error, not something held back for more
    // bytes that never come. UTF-8 never takes fewer bytes than UTF-16 takes code units.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text.resize(bytes.size());
    QChar *const begin = text.data();
    const QChar *const end = decoder.appendToBuffer(begin, bytes);
    text.truncate(end - begin);
    if (decoder.hasError()) {
        text.resize(0);
        return false;
    }
    return true;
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

bool hasLoneSurrogate(QStringView text)
{
    // Most notes hold none at all: a pass a block at a time without branches tells so quickly.
    constexpr qsizetype kBlock = 16;
    const char16_t *const chars = text.utf16();
    bool any = false;
    qsizetype at = 0;
    for (; !any && at + kBlock <= text.size(); at += kBlock) {
        for (qsizetype k = 0; k < kBlock; ++k)
            any |= (chars[at + k] & 0xf800) == 0xd800;
    }
    for (; at < text.size(); ++at)
        any |= QChar::isSurrogate(chars[at]);
    if (!any)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace mirvo
