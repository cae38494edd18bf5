/*
 * Fills one set of colours per appearance. Both builders set their own text and accent colours,
 * then take the four brand colours from setBrand, which keeps those identical in light and dark. A
 * field that neither sets would stay an invalid QColor.
 */
#include "ui/editor/StylePalette.h"

namespace mirvo {

namespace {

void setBrand(StylePalette &p)
{
    p.blue = QColor(0x28, 0x64, 0xF0);
    p.coral = QColor(0xFF, 0x5C, 0x57);
    p.mint = QColor(0x34, 0xBF, 0xA3);
    p.slate = QColor(0x66, 0x70, 0x85);
}

} // namespace

StylePalette StylePalette::light()
{
    StylePalette p;
    p.bodyText = QColor(0x2A, 0x35, 0x50);
    // The fourth argument is alpha out of 255: 217 is about 85 percent, 128 about half and 26
    // about a tenth.
    p.label = QColor(0, 0, 0, 217);
    p.secondaryLabel = QColor(0, 0, 0, 128);
    p.tertiaryLabel = QColor(0, 0, 0, 66);
    p.quaternaryLabel = QColor(0, 0, 0, 26);
    p.orange = QColor(0xFF, 0x95, 0x00);
    p.yellow = QColor(0xFF, 0xCC, 0x00);
    p.purple = QColor(0xAF, 0x52, 0xDE);
    setBrand(p);
    return p;
}

StylePalette StylePalette::dark()
{
    StylePalette p;
    p.bodyText = QColor(0xE7, 0xEC, 0xF5);
    p.label = QColor(255, 255, 255, 217);
    p.secondaryLabel = QColor(255, 255, 255, 140);
    p.tertiaryLabel = QColor(255, 255, 255, 64);
    p.quaternaryLabel = QColor(255, 255, 255, 26);
    p.orange = QColor(0xFF, 0x9F, 0x0A);
    p.yellow = QColor(0xFF, 0xD6, 0x0A);
    p.purple = QColor(0xBF, 0x5A, 0xF2);
    setBrand(p);
    return p;
}

} // namespace mirvo
