/*
 * Derives and sets text colours through the palette's WindowText role.
 */
#include "ui/style/Tones.h"

#include <QWidget>

namespace mirvo {

QColor Tones::text(const QPalette &palette, float strength)
{
    QColor c = palette.color(QPalette::WindowText);
    // Replaces any alpha the palette's colour had.
    c.setAlphaF(strength);
    return c;
}

void Tones::apply(QWidget &widget, const QColor &color)
{
    // Starts from the widget's palette to keep its other roles.
    QPalette p = widget.palette();
    p.setColor(QPalette::WindowText, color);
    widget.setPalette(p);
}

} // namespace mirvo
