#pragma once

#include "ui/settings/SettingsPorts.h"

namespace mirvo {

class AppState;
class RecordingServices;

// The parts of the state the settings window uses, filled from the state; the transcription pane
// lists the input devices of `recording` (none: no devices).
SettingsPorts settingsPortsOf(AppState &state, RecordingServices *recording = nullptr);

} // namespace mirvo
