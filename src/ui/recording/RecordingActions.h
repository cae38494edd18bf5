#pragma once

class QWidget;

namespace mirvo {

class AppActions;
class RecordingServices;

// The main menu's recording commands over the window's recording road: "Start/stop recording",
// "Transcribe recording", "Reassign speakers…", "Regenerate protocol" and "Recordings…". Installed
// once the road exists; without it the commands stay disabled.
class RecordingActions
{
public:
    RecordingActions() = delete;

    static void install(AppActions &actions, RecordingServices &services, QWidget *dialogParent);
    // "How many people spoke?" for the open note's recording, then the new run with that count.
    static void reassignSpeakers(RecordingServices &services, QWidget *dialogParent);
};

} // namespace mirvo
