#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/ParagraphStyle.h"

#include <QFont>

namespace mirvo {

class StyledText;

// The fonts and paragraph values the styling gives constructs, created once, and the font traits
// that emphasis adds to whatever font a run already has.
class StylerFonts
{
public:
    StylerFonts() = delete;

    static const QFont &baseFont(); // the body font, 15 pt
    static const QFont &monoFont(); // 13.5 pt monospaced
    static QFont headingFont(int level);
    static const ParagraphStyle &foldedParagraph();
    // Raises a rule's characters towards the middle of its 34-point line.
    static double dividerBaselineLift();

    enum class FontTrait { italic = 1, bold = 2 };
    // Every font run of the range keeps family and size and gains the trait.
    static void addTrait(FontTrait trait, StyledText &text, TextRange range);
};

} // namespace mirvo
