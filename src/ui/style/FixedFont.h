#pragma once

#include <QFont>

namespace mirvo {

// Figures that have to line up (times, dates, counts, code): the desktop's own fixed-width font.
// Asked for by the name "monospace", a family can resolve to a font that fontconfig does not mark
// as fixed, or, with only a style hint, to the proportional body font.
class FixedFont
{
public:
    FixedFont() = delete;

    // The fixed-width font at a pixel size and weight.
    static QFont pixels(int size, QFont::Weight weight = QFont::Normal);
    // The fixed-width font at a point size.
    static QFont points(qreal size);
    // The base font's size, weight and style in the fixed-width family.
    static QFont over(QFont base);
};

} // namespace mirvo
