#pragma once

#include <QStringList>

namespace mirvo {

// The window app: the application object, the main menu and window, the one calendar service and
// the one state, then the event loop until the application quits. Quitting saves the open note,
// also when a signal, the session's end or the last window closing asks for it. Without a display
// it throws the error that says so, before Qt would abort the process.
class AppLauncher
{
public:
    // `notes` are files to open (a desktop opens a Markdown file with the app): those inside an
    // open vault come up in tabs, the last one in the editor.
    static int runApp(int &argc, char **argv, const QStringList &notes = {});
    // Makes the main window the active one and raises it (other windows jump back to a note).
    static void bringMainWindowToFront();
};

} // namespace mirvo
