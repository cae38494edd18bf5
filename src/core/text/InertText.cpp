/*
 * Cleans text in two separate ways. One walk over the characters rewrites line breaks and drops
 * control characters, and serves both the one-line and the several-line form; a repeated search
 * removes marker strings.
 */
#include "core/text/InertText.h"

#include "core/text/Text.h"

#include <array>

namespace mirvo {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString withLineBreaksAs(QStringView text, QChar lineBreak)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Must come before the control test, which would otherwise drop the line break characters.
        if (isLineEnd(c)) {
            out += lineBreak;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\t' || !isControl(c)) {
            out += text[i];
        }
    }
    return out;
}

} // namespace

QString InertText::oneLine(QStringView text)
{
    return withLineBreaksAs(text, u' ');
}

QString InertText::lines(QStringView text)
{
    return withLineBreaksAs(text, u'\n');
}

QString InertText::withoutMarkers(QString text)
{
    static const std::array<QString, 3> markers { QStringLiteral("<!--"), QStringLiteral("-->"),
        QStringLiteral("{{transcript") };
    // Runs until a whole pass removes nothing: "<!{{transcript--" becomes "<!--" only at the last
    // marker, so a second pass has to remove it.
    for (bool removed = true; removed;) {
        removed = false;
        for (const QString &marker : markers) {
            if (text.contains(marker)) {
                text.remove(marker);
                removed = true;
            }
        }
    }
    return text;
}

} // namespace mirvo
