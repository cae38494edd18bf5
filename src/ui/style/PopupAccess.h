#pragma once

namespace mirvo {

// Pop-up windows (the event preview, the task's meta editor, the chips' popovers, context menus)
// as assistive technology needs them. Qt's application object lists only the ordinary top-level
// windows, so a screen reader, or a test driving the window over the bus, could not reach a
// pop-up at all. The application's accessible here lists every shown pop-up after them.
class PopupAccess
{
public:
    // Installs the application's interface, once per process; before the first window shows.
    static void install();
};

} // namespace mirvo
