#pragma once

#include "ui/editor/StylePalette.h"

#include <QColor>

namespace mirvo {

// The colours the editor paints with besides the styler's: the brand surfaces and the system
// greys of one appearance.
struct EditorColors
{
    StylePalette palette;
    QColor editorBackground;
    QColor bodyText;
    QColor surfaceSubtle;
    QColor separator;
    QColor quaternaryFill;
    QColor purple;

    static EditorColors light();
    static EditorColors dark();
    // Dark when the window colour of the application palette is dark.
    static EditorColors current();
};

// The colour with its alpha replaced.
inline QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace mirvo
