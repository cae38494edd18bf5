/*
 * Supplies the fixed colours, parsed once into function-local statics, and the colours that depend
 * on the appearance. The latter are chosen at each call through isDark(), so a changed palette
 * takes effect with the next call.
 */
#include "ui/style/Brand.h"

#include "ui/style/HexColor.h"

namespace mirvo {

namespace {

QColor hex(const char *digits)
{
    // The parse result is dereferenced directly, so the digits passed in must form a valid colour.
    return *HexColor::parse(QString::fromLatin1(digits));
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

QColor Brand::blue()
{
    static const QColor c = hex("2864F0");
    return c;
}

QColor Brand::coral()
{
    static const QColor c = hex("FF5C57");
    return c;
}

QColor Brand::mint()
{
    static const QColor c = hex("34BFA3");
    return c;
}

QColor Brand::slate()
{
    static const QColor c = hex("667085");
    return c;
}

QColor Brand::ink()
{
    static const QColor c = hex("172033");
    return c;
}

bool Brand::isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 1; exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor Brand::editorBackground(const QPalette &palette)
{
    return isDark(palette) ? ink() : QColor(Qt::white);
}

QColor Brand::bodyText(const QPalette &palette)
{
    return isDark(palette) ? hex("E7ECF5") : hex("2A3550");
}

QColor Brand::surfaceSubtle(const QPalette &palette)
{
    // Translucent, so the ground shows through: white at 6 % lightens a dark one, ink at 5 %
    // darkens a light one.
    return isDark(palette) ? withAlpha(Qt::white, 0.06) : withAlpha(ink(), 0.05);
}

QColor Brand::surfaceStrong(const QPalette &palette)
{
    return isDark(palette) ? withAlpha(Qt::white, 0.10) : withAlpha(ink(), 0.08);
}

QColor Brand::coralSoft(const QPalette &palette)
{
    return isDark(palette) ? hex("4A2321") : hex("FFE4E2");
}

QColor Brand::coralInk(const QPalette &palette)
{
    return isDark(palette) ? hex("FF8A86") : hex("B8332F");
}

QColor Brand::hairline(const QPalette &palette)
{
    return isDark(palette) ? withAlpha(Qt::white, 0.10) : withAlpha(ink(), 0.08);
}

} // namespace mirvo
