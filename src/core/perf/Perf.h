#pragma once

#include "core/perf/PerfStats.h"
#include "core/perf/SignpostLog.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace mirvo {

// The measuring point for anything that may feel slow. A span has two outlets, each switched on
// its own: begin and end marks in the signpost log, and one timing in the statistics. With both
// off a measured place reads the two switches and runs its work: no clock reading, no allocation.
// Span names are static texts fixed at the measured place.
class Perf
{
public:
    Perf() = delete;

    // One open span, a plain value. Closed once with stop(); a clock dropped without stop()
    // records nothing (a failed save says nothing about how long saving takes).
    struct Clock
    {
        const char *name = nullptr;
        std::uint64_t id = 0; // 0: no span
        std::uint64_t started = 0; // uptime nanoseconds
        bool recording = false;
        bool counting = false;

        static Clock start(const char *name)
        {
            const bool recording = SignpostLog::isRecording();
            const bool counting = PerfStats::isEnabled();
            if (!recording && !counting)
                return Clock { name };
            return open(name, recording, counting);
        }

        void stop(std::int64_t units)
        {
            if (recording || counting)
                close(units);
        }

    private:
        static Clock open(const char *name, bool recording, bool counting);
        void close(std::int64_t units);
    };

    // Runs the body as one span with no units and returns what it returns.
    template<typename Body> static decltype(auto) measure(const char *name, Body &&body)
    {
        if (!SignpostLog::isRecording() && !PerfStats::isEnabled())
            return std::forward<Body>(body)();
        Clock clock = Clock::start(name);
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::forward<Body>(body)();
            clock.stop(0);
        } else {
            decltype(auto) result = std::forward<Body>(body)();
            clock.stop(0);
            return result;
        }
    }

    // A span that ends when the main thread's event loop next waits for events: it measures what
    // the user waits for after an action, redraws included. Further calls under the same name in
    // the same pass of the loop join the open span; it records their units, or the number of
    // calls when none passed any. Main thread only; elsewhere it does nothing.
    static void spanUntilIdle(const char *name, std::int64_t units = 0);

    // The monotonic clock all spans are timed with.
    static std::uint64_t uptimeNanos();

    // Spans still waiting for the loop to go idle (tests).
    static int pendingForTesting();
};

} // namespace mirvo
