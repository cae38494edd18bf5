#pragma once

#include <functional>

class QAction;
class QWidget;

namespace mirvo {

class RecordingServices;
struct RecordingPorts;

// The main menu's recording commands over the window's recording road: "Start/stop recording",
// "Transcribe recording", "Reassign speakers…", "Regenerate protocol" and "Recordings…". Installed
// once the road exists; without it the commands stay disabled.
class RecordingActions
{
public:
    // What the window gives the commands: its menu items, and how it brings itself forward after
    // the recordings library opened a note in it.
    struct Menu
    {
        QAction *toggleRecording = nullptr;
        QAction *transcribe = nullptr;
        QAction *reassignSpeakers = nullptr;
        QAction *regenerateProtocol = nullptr;
        QAction *recordings = nullptr;
        std::function<void()> showMainWindow;
    };

    RecordingActions() = delete;

    // The commands work through the road `ports.services`; "Recordings…" opens the library over
    // `ports`. Without a road nothing is installed.
    static void install(const Menu &menu, const RecordingPorts &ports, QWidget *dialogParent);
    // "How many people spoke?" for the open note's recording, then the new run with that count.
    static void reassignSpeakers(RecordingServices &services, QWidget *dialogParent);
};

} // namespace mirvo
