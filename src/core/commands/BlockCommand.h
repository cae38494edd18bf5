#pragma once

#include "core/commands/ConsoleCalendar.h"
#include "core/commands/ConsoleIo.h"
#include "core/config/Config.h"

namespace mirvo {

// `mirvo block`: today's (with `all` also later) timed tasks without an event become time blocks
// in the target calendar, and their lines gain the event marker.
class BlockCommand
{
public:
    BlockCommand() = delete;

    static Done run(const Config &config, bool all);
    // `now` stands for the clock; tests fix it.
    static Done run(const Config &config, bool all, ConsoleCalendar &calendar, const ConsoleIo &out,
        const QDateTime &now);
};

} // namespace mirvo
