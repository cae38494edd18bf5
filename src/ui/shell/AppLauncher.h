#pragma once

#include <QStringList>

namespace mirvo {

class AppState;
class SingleInstance;

// The window app: the application object, the main menu and window, the one calendar service and
// the one state, then the event loop until the application quits. Quitting saves the open note,
// also when a signal, the session's end or the last window closing asks for it. Without a display
// it throws the error that says so, before Qt would abort the process. When a window app already
// runs, the files go to it and the call returns at once.
class AppLauncher
{
public:
    // `notes` are files to open (a desktop opens a Markdown file with the app): those inside an
    // open vault come up in tabs, the last one in the editor.
    static int runApp(int &argc, char **argv, const QStringList &notes = {});
    // Opens each file that lies in a vault; for one that does not the status line says so.
    static void openNotes(AppState &state, const QStringList &notes);
    // Files a later start hands over are opened, and the main window comes to the front.
    static void acceptHandOvers(SingleInstance &instance, AppState &state);
    // Makes the main window the active one and raises it (other windows jump back to a note).
    static void bringMainWindowToFront();
};

} // namespace mirvo
