#pragma once

#include "ui/export/ExportPorts.h"
#include "ui/folderlist/FolderListPorts.h"
#include "ui/notepane/NotePanePorts.h"
#include "ui/sidebar/SidebarPorts.h"

namespace mirvo {

class AppState;
class RecordingServices;

// The ports of the note pane, the sidebar, the folder list and the export, filled from the state.
ExportPorts exportPortsOf(AppState &state);
FolderListPorts folderListPortsOf(AppState &state);
SidebarPorts sidebarPortsOf(AppState &state);
// Without a recording road the library transcribes nothing and the editor records nothing.
NotePanePorts notePanePortsOf(AppState &state, RecordingServices *recording = nullptr);
DrawingPorts drawingPortsOf(AppState &state);

} // namespace mirvo
