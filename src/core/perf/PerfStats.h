#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace mirvo {

// In-process performance statistics per measured name, and the German report made from them.
// Switched on for the whole run by MIRVO_PERF=1 or the user default "MirvoPerf"; when off, every
// operation returns after one flag read. Any thread may record.
class PerfStats
{
public:
    PerfStats() = delete;

    using WallClock = std::chrono::system_clock;

    struct Entry
    {
        std::uint64_t count = 0;
        std::uint64_t nanos = 0;
        std::uint64_t maxNanos = 0;
        std::int64_t units = 0;
    };
    struct Outlier
    {
        QString name;
        std::uint64_t nanos = 0;
        double at = 0; // seconds from the first timing of the run
    };
    struct Snapshot
    {
        std::map<QString, Entry> entries;
        // The calls of 250 ms or more, in the order they are kept: as they came, until more than
        // twenty were there; from then on longest first, with later ones appended.
        QList<Outlier> outliers;
        std::optional<WallClock::time_point> since; // the first timing of the run
    };

    static constexpr std::uint64_t kOutlierNanos = 250'000'000;
    static constexpr int kMaxOutliers = 20;

    // Decided on first use for the life of the process.
    static bool isEnabled()
    {
        const int state = s_enabled.load(std::memory_order_relaxed);
        return state < 0 ? decideEnabled() : state == 1;
    }

    static void record(const char *name, std::uint64_t nanos, std::int64_t units);
    // An interval whose end comes in a later call, keyed by a signpost identifier. An end
    // without its begin records nothing.
    static void begin(std::uint64_t id);
    static void end(const char *name, std::uint64_t id);

    static Snapshot snapshot();
    // The German plain-text report of everything measured so far (or how to switch measuring on).
    static QString report();

    // Tests switch measurement on and off and start over.
    static void setEnabledForTesting(bool enabled);
    // Decide the switch again on next use, from the environment and the defaults as they are then.
    static void forgetEnabledForTesting();
    static void resetForTesting();

private:
    static bool decideEnabled();
    // -1 not decided yet, 0 off, 1 on.
    static inline std::atomic<int> s_enabled { -1 };
};

} // namespace mirvo
