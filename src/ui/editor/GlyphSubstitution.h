#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/StyledText.h"

#include <QList>

#include <functional>

namespace mirvo {

// How the text view draws the characters the styler marked: hidden markup disappears, a task's
// status character becomes a status symbol, a chip's characters become its label and hidden
// table bars keep their width as blanks. The font question "has a glyph for this unit" is
// passed in, so the rules do not depend on a font engine.
class GlyphSubstitution
{
public:
    GlyphSubstitution() = delete;

    using HasGlyph = std::function<bool(char16_t)>;

    enum class Kind {
        plain, // drawn as stored
        substitute, // drawn as `unit`
        zeroWidth, // drawn as U+200B: hidden markup at a line's start, so the line keeps its height
        null, // not drawn at all
    };
    struct Glyph
    {
        Kind kind = Kind::plain;
        char16_t unit = 0;
        bool operator==(const Glyph &) const = default;
    };

    // The symbols tried for a status (1 done, 2 cancelled, 3 in progress, 4 on hold, else open).
    static QList<char16_t> checkboxCandidates(int status);
    // The first candidate the font has; the open circle when it has none.
    static char16_t checkboxSymbol(int status, const HasGlyph &hasGlyph);

    // What each character of the range is drawn as. Empty when an index lies beyond the text
    // or nothing in the range is marked (the layout's own glyphs stand).
    static QList<Glyph> glyphs(const StyledText &text, TextRange range, const HasGlyph &hasGlyph);
};

} // namespace mirvo
