#pragma once

#include "ui/editor/EditorPorts.h"

namespace mirvo {

class AppState;
class RecordingServices;

// The editor's parts of the state, and the roads to the recording, the media players and the
// event preview; without a recording road the editor records nothing.
EditorPorts editorPortsOf(AppState &state, RecordingServices *recording = nullptr);

} // namespace mirvo
