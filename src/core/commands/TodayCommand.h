#pragma once

#include "core/commands/ConsoleCalendar.h"
#include "core/commands/ConsoleIo.h"
#include "core/config/Config.h"

namespace mirvo {

// `mirvo today`: the day's events, today's tasks and the overdue ones.
class TodayCommand
{
public:
    TodayCommand() = delete;

    static Done run(const Config &config);
    // `now` stands for the clock; tests fix it.
    static Done run(
        const Config &config, ConsoleCalendar &calendar, const ConsoleIo &out, const QDateTime &now);
};

} // namespace mirvo
