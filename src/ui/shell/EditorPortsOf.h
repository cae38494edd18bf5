#pragma once

#include "ui/editor/EditorPorts.h"

namespace mirvo {

class AppState;

// The editor's parts of the state, and the roads to the recording, the media players and the
// event preview.
EditorPorts editorPortsOf(AppState &state);

} // namespace mirvo
