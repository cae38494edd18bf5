#pragma once

#include <QList>

#include <utility>

namespace mirvo {

// The Material Icons glyphs of the symbols the icon picker offers beyond the program's own
// vocabulary, so that every symbol a user can choose is also drawn.
struct PickerSymbolGlyph
{
    const char *symbol;
    char16_t codepoint;
};

const QList<PickerSymbolGlyph> &pickerSymbolGlyphs();

} // namespace mirvo
