#pragma once

#include "ui/export/ExportPorts.h"
#include "ui/folderlist/FolderListPorts.h"
#include "ui/notepane/NotePanePorts.h"
#include "ui/sidebar/SidebarPorts.h"

namespace mirvo {

class AppState;

// The ports of the note pane, the sidebar, the folder list and the export, filled from the state.
ExportPorts exportPortsOf(AppState &state);
FolderListPorts folderListPortsOf(AppState &state);
SidebarPorts sidebarPortsOf(AppState &state);
NotePanePorts notePanePortsOf(AppState &state);
DrawingPorts drawingPortsOf(AppState &state);

} // namespace mirvo
