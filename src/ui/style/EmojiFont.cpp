/*
 * Finds an installed emoji font, puts it ahead of a font's own families and marks the stretches of
 * a text that show as emoji. colourRuns() walks the text by code points; inRun and joined decide
 * whether a character extends the last run, starts one or ends it. Positions and lengths count
 * UTF-16 units.
 */
#include "ui/style/EmojiFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <unicode/uchar.h>

namespace mirvo {

namespace {

constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kKeycap = 0x20E3;

char32_t codePointAt(QStringView text, qsizetype i, qsizetype *length)
{
    const QChar c = text[i];
    // A lone surrogate falls through with length 1, so the caller's loop still advances.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *length = 1;
    return c.unicode();
}

// What continues an emoji begun before it.
bool continuesEmoji(char32_t c)
{
    return c == kEmojiSelector || c == kJoiner || c == kKeycap || (c >= 0xE0020 && c <= 0xE007F)
        || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER);
}

} // namespace

QString EmojiFont::colourFamily()
{
    // Searched once; an empty result is kept as well.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &f : families) {
            if (f.contains(QStringLiteral("Color Emoji"), Qt::CaseInsensitive))
                return f;
        }
        for (const QString &f : families) {
            if (f.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive))
                return f;
        }
        return QString();
    }();
    return family;
}

QFont EmojiFont::over(const QFont &base)
{
    const QString colour = colourFamily();
    if (colour.isEmpty())
        return base;
    QFont f = base;
    QStringList families { colour };
    // The base families follow the emoji family and serve the characters it lacks.
    families += base.families().isEmpty() ? QStringList { base.family() } : base.families();
    f.setFamilies(families);
    return f;
}

QList<TextRange> EmojiFont::colourRuns(QStringView text)
{
    QList<TextRange> runs;
    bool inRun = false;
    bool joined = false; // the last character of the run was U+200D
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const char32_t c = codePointAt(text, i, &length);
        // Most text is below the first emoji of text presentation (U+00A9 ©) and ends no run: a
        // short way past it, unless a selector follows.
        const bool selectorFollows = i + length < text.size() && text[i + length] == QChar(kEmojiSelector);
        // Only outside a run: inside one, a plain letter must reach the last branch to end it.
        if (!inRun && c < 0xA9 && !selectorFollows) {
            i += length;
            continue;
        }
        const bool textFollows = i + length < text.size() && text[i + length] == QChar(kTextSelector);
        // After a joiner a pictograph extends the run: man, U+200D, woman is one run of 2 + 1 + 2
        // = 5 units.
        const bool continues = inRun
            && (continuesEmoji(c)
                || (joined && u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC)));
        const bool starts
            = !textFollows && (selectorFollows || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION));
        if (continues) {
            runs.last().length += length;
        } else if (starts) {
            // An emoji right after another starts its own run: two smileys give {0, 2} and {2, 2}.
            runs.append({ i, length });
            inRun = true;
        } else {
            inRun = false;
        }
        joined = inRun && c == kJoiner;
        i += length;
    }
    return runs;
}

} // namespace mirvo
