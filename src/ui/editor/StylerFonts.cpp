/*
 * Supplies the fonts and paragraph values for constructs and adds bold or italic to existing font
 * runs. The base and mono fonts start from the application's default font at their first use and
 * are then kept, so a later change of that default does not reach them; heading fonts are built
 * anew on each call.
 */
#include "ui/editor/StylerFonts.h"

#include "ui/editor/StyledText.h"
#include "ui/style/FixedFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>

namespace mirvo {

const QFont &StylerFonts::baseFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPointSizeF(15);
        return f;
    }();
    return font;
}

const QFont &StylerFonts::monoFont()
{
    static const QFont font = [] {
        QFont f = FixedFont::over(QFont());
        f.setPointSizeF(13.5);
        f.setWeight(QFont::Normal);
        return f;
    }();
    return font;
}

QFont StylerFonts::headingFont(int level)
{
    static const double sizes[] = { 26, 20, 17, 16, 15, 15 };
    QFont f;
    // Levels outside 1 to 6 are clamped: 0 gets 26 points and 9 gets 15.
    f.setPointSizeF(sizes[std::clamp(level, 1, 6) - 1]);
    f.setWeight(level <= 2 ? QFont::Bold : QFont::DemiBold);
    return f;
}

const ParagraphStyle &StylerFonts::foldedParagraph()
{
    // The last two values are the minimum and maximum line height. They are tiny instead of zero
    // because zero means the default height.
    static const ParagraphStyle style { 0, 0, 0, 0.001, 0.001 };
    return style;
}

double StylerFonts::dividerBaselineLift()
{
    static const double lift = [] {
        // Without a GUI application there is no font database to measure with; the usual line
        // height of a 15-point font stands in.
        const double lineHeight = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QFontMetricsF(baseFont()).lineSpacing()
            : baseFont().pointSizeF() * 1.2;
        // Half of the room left in the line: a line height of 18 gives (34 - 18) / 2 = 8. A font
        // taller than the line gives 0, never a downward shift.
        const double v = (34.0 - lineHeight) / 2.0;
        return v > 0 ? v : 0.0;
    }();
    return lift;
}

void StylerFonts::addTrait(FontTrait trait, StyledText &text, TextRange range)
{
    const qsizetype end = std::min(range.end(), text.length());
    for (qsizetype pos = std::max<qsizetype>(range.location, 0); pos < end;) {
        TextRange run;
        // One step per run: with mono text at 3 to 6, the range 0 to 10 takes three steps and the
        // mono part stays mono. A gap without a font starts from the base font.
        QFont font = text.font.at(pos, &run, text.length()).value_or(baseFont());
        // At least one character, so the loop moves on, and at most end, so the trait does not
        // spill past the range.
        const qsizetype runEnd = std::clamp(run.end(), pos + 1, end);
        if (trait == FontTrait::bold)
            font.setBold(true);
        else
            font.setItalic(true);
        text.font.set({ pos, runEnd - pos }, font);
        pos = runEnd;
    }
}

} // namespace mirvo
