/*
 * Tries the full load, then the plain read, and otherwise returns a fresh configuration with 60
 * minutes as default duration.
 */
#include "ui/state/LaunchConfig.h"

namespace mirvo {

Config LaunchConfig::resolve()
{
    if (auto loaded = Config::load())
        return *loaded;
    if (auto decoded = Config::read())
        return *decoded;
    Config empty;
    empty.defaultDurationMinutes = 60;
    return empty;
}

} // namespace mirvo
