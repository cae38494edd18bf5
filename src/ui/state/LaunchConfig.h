#pragma once

#include "core/config/Config.h"

namespace mirvo {

// The configuration the window app starts with. It never asks the user: the file as it loads,
// else the file decoded as it stands (a vault folder that went missing keeps the vault list,
// colours and settings), else an empty configuration. The empty one lives in memory only; an
// unreadable file stays on disk untouched until the user changes a setting.
class LaunchConfig
{
public:
    static Config resolve();
};

} // namespace mirvo
