#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace mirvo {

// The graded text colours of the window: secondary and tertiary text are the palette's text colour
// at lower strength, so they follow a light or dark appearance by themselves.
class Tones
{
public:
    static constexpr float kSecondary = 0.6f;
    static constexpr float kTertiary = 0.4f;

    static QColor text(const QPalette &palette, float strength);
    static QColor secondary(const QPalette &palette) { return text(palette, kSecondary); }
    static QColor tertiary(const QPalette &palette) { return text(palette, kTertiary); }
    // Sets the widget's text colour.
    static void apply(QWidget &widget, const QColor &color);
};

} // namespace mirvo
