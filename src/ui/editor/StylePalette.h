#pragma once

#include <QColor>

namespace mirvo {

// The colours the styler hands out: the brand colours, the body text and the system's label
// and accent colours for one appearance. The text view builds the dark or light one from its
// palette; tests and the benchmark use light().
struct StylePalette
{
    QColor bodyText;
    QColor label; // primary text (the first-line title)
    QColor secondaryLabel; // heading marks, quotes, struck and done text
    QColor tertiaryLabel; // table bars, rules, cancelled status, low priorities
    QColor quaternaryLabel; // event and minutes markers, inline code background
    QColor orange;
    QColor yellow;
    QColor purple;
    QColor blue; // brand "2864F0"
    QColor coral; // brand "FF5C57"
    QColor mint; // brand "34BFA3"
    QColor slate; // brand "667085"

    static StylePalette light();
    static StylePalette dark();
};

} // namespace mirvo
