#pragma once

#include <functional>

namespace mirvo {

class ConfigPort;
class Navigation;
class StatusModel;

// At the start: a folder named in the configuration that would lead out of the vault is read as
// the default folder, and the sidebar banner says so, with the way to the settings that mend it.
class OutsideFolderNotice
{
public:
    OutsideFolderNotice() = delete;

    // Shows the notice on `navigation` when the configuration names such a folder; its button calls
    // openSettings, which opens the settings on the notes pane. When another notice is up already,
    // the status line says it instead.
    static void offer(
        ConfigPort &config, Navigation &navigation, StatusModel &status, std::function<void()> openSettings);
};

} // namespace mirvo
