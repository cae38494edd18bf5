#pragma once

#include "ui/support/DiagnosticsPorts.h"

#include <functional>

namespace mirvo {

class ArchiveTrash;
class AudioInputStore;
class ConfigPort;
class Navigation;
class StatusModel;
class VaultRuntimes;

// What the settings window and its panes use of the window's state: the configuration and the
// calendar (through the configuration port), the pane shown, the status line, the vault tree and
// the sample templates, the diagnostics archive, and the input devices of the recording road.
// Filled by the window's assembly; the parts outlive the settings window.
struct SettingsPorts
{
    ConfigPort &config;
    Navigation &navigation;
    StatusModel &status;
    VaultRuntimes &vaults;
    ArchiveTrash &archive;
    DiagnosticsPorts diagnostics;
    // The recording road's input devices for the transcription pane; none, or no function, where
    // the window has no recording road (the pane then lists no devices).
    std::function<AudioInputStore *()> audioInputs;
};

} // namespace mirvo
