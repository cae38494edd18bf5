#pragma once

#include <QFont>
#include <QString>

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
};

} // namespace mirvo
