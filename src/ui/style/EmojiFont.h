#pragma once

#include "core/text/TextRange.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>

namespace mirvo {

// The font an emoji is drawn in: the colour emoji font first, then the given font for what it
// lacks. Left to the system's fallback, a character that a monochrome outline font also holds
// (DejaVu has ☀, ❤ and ✈) comes out as a black shape instead of the emoji.
class EmojiFont
{
public:
    EmojiFont() = delete;

    // The installed colour emoji family; empty when there is none.
    static QString colourFamily();
    static QFont over(const QFont &base);

    // The stretches of a text that are emoji to be drawn in colour: a character of emoji
    // presentation, or any character followed by the emoji variation selector (U+FE0F), each
    // with what belongs to it (the selector, skin tones, a keycap's mark, characters joined with
    // U+200D, tag characters). A character followed by the text variation selector (U+FE0E) stays
    // text.
    static QList<TextRange> colourRuns(QStringView text);
};

} // namespace mirvo
