#include "core/vault/TagScanner.h"

namespace mirvo {

namespace {
bool isAsciiWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Mentions take dots ("@anna.berg"), hashtags don't.
bool isNameChar(char16_t c, bool dots)
{
    if (isAsciiWordChar(c) || c == u'-')
        return true;
    if (c == u'.')
        return dots;
    switch (c) {
    case u'\u00c4':
    case u'\u00d6':
    case u'\u00dc':
    case u'\u00e4':
    case u'\u00f6':
    case u'\u00fc':
    case u'\u00df':
        return true;
    default:
        return false;
    }
}
} // namespace

std::optional<QList<QStringView>> TagScanner::names(QStringView text, QChar sign)
{
    const bool dots = sign == u'@';
    QList<QStringView> found;
    for (qsizetype at = text.indexOf(sign); at >= 0; at = text.indexOf(sign, at + 1)) {
        if (at > 0) {
            const char16_t before = text[at - 1].unicode();
            if (before >= 0x80)
                return std::nullopt;
            if (before == sign.unicode() || isAsciiWordChar(before))
                continue;
        }
        qsizetype end = at + 1;
        while (end < text.size() && isNameChar(text[end].unicode(), dots))
            ++end;
        if (end - at - 1 >= 2) {
            found.append(text.sliced(at + 1, end - at - 1));
            at = end - 1; // the next search starts after the match
        }
    }
    return found;
}

} // namespace mirvo
