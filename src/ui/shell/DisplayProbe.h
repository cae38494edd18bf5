#pragma once

#include <QString>

namespace mirvo {

// Whether a window can be shown at all, asked before the application object exists: without a
// display Qt's platform plugin ends the whole process with SIGABRT, so a window role started from
// a console over ssh or from a service would crash instead of saying why. The probe tries the
// platforms Qt would try, in the same way: X11 by connecting to the display, Wayland by
// connecting to the compositor's socket. Platforms that need no display server (offscreen,
// minimal, framebuffers) always count as available.
class DisplayProbe
{
public:
    DisplayProbe() = delete;

    // argc and argv as the application object will get them ("-platform", "-display").
    static bool available(int argc, char **argv);
    // Throws the error that `role` ("mirvo ui") needs a display when none is available.
    static void require(const QString &role, int argc, char **argv);
};

} // namespace mirvo
