#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace mirvo {

// Top-level windows on the screen's free area (without panels and docks), frame included: on a
// small screen a window larger than that could not be moved or resized, and its title bar, menu
// bar or its panes' edges would lie off the screen.
class ScreenFit
{
public:
    ScreenFit() = delete;

    // What the window manager's frame is reckoned to take before the window is shown and its real
    // frame is known.
    static constexpr QMargins kFrameAllowance { 4, 36, 4, 4 };

    // Gives the window its minimum and first size, both bounded by the free area less the reckoned
    // frame, and centres it there with that frame; then fits it again once the window manager has
    // framed it (fitFrame), since the first size only guessed the frame's size.
    static void place(QWidget &window, QSize minimum, QSize first);
    // Brings the frame, the window manager's decoration included, onto the screen's free area:
    // smaller where it does not fit, moved where it sticks out.
    static void fitFrame(QWidget &window);
};

} // namespace mirvo
