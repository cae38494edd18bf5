#pragma once

#include "core/commands/ConsoleCalendar.h"
#include "core/commands/ConsoleIo.h"
#include "core/config/Config.h"

namespace mirvo {

// `mirvo sync`: carries moved and deleted time blocks back into the marked task lines.
class SyncCommand
{
public:
    SyncCommand() = delete;

    static Done run(const Config &config, bool git);
    // `now` stands for the clock; tests fix it.
    static Done run(const Config &config, bool git, ConsoleCalendar &calendar, const ConsoleIo &out,
        const QDateTime &now);
};

} // namespace mirvo
