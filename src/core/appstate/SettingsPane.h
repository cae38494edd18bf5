#pragma once

namespace mirvo {

// The panes of the settings window, in the order it lists them.
enum class SettingsPane { storage, calendar, notes, transcription, ai, labor, info };

} // namespace mirvo
