#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

namespace mirvo {

// The placeholder colour of the window's palette (empty fields' hints, the settings' section
// notes, quiet labels). A desktop's colour scheme often sets the text and ground colours but
// leaves the placeholder at the light scheme's half-strength black, which is dark on a dark
// ground: such a placeholder is made again from the scheme's own text and ground colours.
class PlaceholderTone
{
public:
    // The least contrast a placeholder keeps against the ground of its field and of the window.
    static constexpr double kMinContrast = 3.0;

    // The contrast ratio (1 to 21) of `color`, laid over `ground`, against that ground.
    static double contrast(const QColor &color, const QColor &ground);
    // The palette with every colour group's placeholder readable on its Base and Window.
    static QPalette mended(const QPalette &palette);
    // Keeps the application's palette mended, now and after every change of scheme, for as long
    // as the returned watcher (a child of the application) lives.
    static QObject *follow(QApplication &app);
};

} // namespace mirvo
