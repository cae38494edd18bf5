/*
 * Turns styled text into short strings that tests can compare. styled() finds the caret's line,
 * runs the styler over the whole text in a fixed environment and returns the result; mask() then
 * reads one attribute back, unit by unit, and maps colours and fonts to letters. The colour
 * letters come from the same testEnvironment() as the styling, so both sides use one palette.
 */
#include "StylerTestSupport.h"
#include "ui/editor/StylerFonts.h"

namespace mirvo::test {

StyleEnvironment testEnvironment()
{
    StyleEnvironment env;
    env.today = QDate(2026, 12, 14);
    env.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return env;
}

// Walks from line to line by the end of each range: in "ab\ncd\n", index 1 goes from 0 to 3 and
// returns { 3, 3 }. An index beyond the last line ends up as an empty range at the end of the
// text.
std::optional<TextRange> caretLineRange(const StyledText &text, int caretLine)
{
    if (caretLine == noCaret)
        return std::nullopt;
    if (caretLine == caretAtEnd)
        return TextRange { text.length(), 0 };
    qsizetype pos = 0;
    for (int i = 0; i < caretLine; ++i)
        pos = text.lineRange(pos).end();
    return text.lineRange(pos);
}

StyledText styled(const QString &text, int caretLine, std::optional<QSet<int>> expanded)
{
    StyledText t(text);
    MarkdownStyler::applyStyling(t, caretLineRange(t, caretLine), std::nullopt, expanded, testEnvironment());
    return t;
}

QChar colorLetter(const QColor &color)
{
    const StylePalette pal = testEnvironment().palette;
    const std::pair<QColor, QChar> letters[] = {
        { pal.bodyText, u't' },
        { pal.label, u'L' },
        { pal.secondaryLabel, u'2' },
        { pal.tertiaryLabel, u'3' },
        { pal.quaternaryLabel, u'4' },
        { pal.orange, u'o' },
        { pal.yellow, u'y' },
        { pal.purple, u'p' },
        { pal.blue, u'b' },
        { pal.coral, u'c' },
        { pal.mint, u'm' },
        { pal.slate, u's' },
        { QColor(Qt::transparent), u'_' },
    };
    // The first match wins, so if two palette entries had the same colour, the earlier letter
    // would be shown. A colour outside the table gives 'x'.
    for (const auto &[c, letter] : letters) {
        if (c == color)
            return letter;
    }
    return u'x';
}

namespace {

// The order of the checks matters: fixed pitch comes before size, and size before weight, so a
// bold heading shows as 'H' and not as 'B'.
QChar fontLetter(const QFont &f)
{
    const QFont &base = StylerFonts::baseFont();
    if (f.fixedPitch())
        return u'm';
    if (f.pointSizeF() > base.pointSizeF())
        return u'H';
    if (f.pointSizeF() < base.pointSizeF())
        return u's';
    if (f.bold() && f.italic())
        return u'b';
    if (f.bold())
        return u'B';
    if (f.italic())
        return u'I';
    return u'.';
}

} // namespace

QString mask(const StyledText &text, TextAttribute key)
{
    QString out;
    for (qsizetype i = 0; i < text.length(); ++i) {
        const QVariant v = text.attribute(key, i);
        // The placeholder for a unit without the attribute; a valid value replaces it, even on a
        // line feed.
        QChar c = text.string().at(i) == u'\n' ? u'$' : u'.';
        if (v.isValid()) {
            switch (key) {
            case TextAttribute::font:
                c = fontLetter(v.value<QFont>());
                break;
            case TextAttribute::foregroundColor:
            case TextAttribute::backgroundColor:
            case TextAttribute::quorvelChip:
            case TextAttribute::quorvelCallout:
                c = colorLetter(v.value<QColor>());
                break;
            case TextAttribute::quorvelCheckbox:
            case TextAttribute::strikethrough:
                // Gives a readable digit for values from 0 to 9, for example '4' for a checkbox
                // value of 4.
                c = QChar(u'0' + v.toInt());
                break;
            case TextAttribute::quorvelGlyphChar:
                c = QChar(char16_t(v.toUInt()));
                break;
            default:
                c = u'#';
                break;
            }
        }
        out += c;
    }
    return out;
}

} // namespace mirvo::test
