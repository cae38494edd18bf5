#pragma once

#include <QColor>
#include <QPalette>

namespace mirvo {

// The program's palette. The fixed colours are the same everywhere; the others follow the
// appearance the widget is drawn in, read from its palette (Qt 6.4 has no colour-scheme hint, so
// a dark window colour means a dark appearance).
class Brand
{
public:
    static QColor blue();
    static QColor coral();
    static QColor mint();
    static QColor slate();
    static QColor ink();

    static bool isDark(const QPalette &palette);

    static QColor editorBackground(const QPalette &palette);
    static QColor bodyText(const QPalette &palette);
    static QColor surfaceSubtle(const QPalette &palette);
    static QColor surfaceStrong(const QPalette &palette);
    static QColor coralSoft(const QPalette &palette);
    static QColor coralInk(const QPalette &palette);
    static QColor hairline(const QPalette &palette);
};

} // namespace mirvo
