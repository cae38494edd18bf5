/*
 * Opens and closes one timed span, sending it to the signpost log, the statistics or both, as the
 * two flags handed to open decide.
 */
#include "core/perf/Perf.h"

#include <chrono>

namespace mirvo {

std::uint64_t Perf::uptimeNanos()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

Perf::Clock Perf::Clock::open(const char *name, bool recording, bool counting)
{
    Clock clock { name, SignpostLog::makeId(), uptimeNanos(), recording, counting };
    if (recording)
        SignpostLog::begin(name, clock.id);
    return clock;
}

void Perf::Clock::close(std::int64_t units)
{
    if (recording)
        SignpostLog::end(name, id);
    if (counting)
        PerfStats::record(name, uptimeNanos() - started, units);
    // With both flags cleared, a second stop on this clock does nothing, so the span is not
    // recorded twice.
    recording = false;
    counting = false;
}

} // namespace mirvo
