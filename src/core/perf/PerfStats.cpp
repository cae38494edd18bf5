/*
 * Sums timings per name in one process-wide table behind a mutex and keeps the longest calls in a
 * separate short list. A timing comes in whole through record, or as a begin and end pair matched
 * by id, and the pair finishes in record as well. The on/off flag is an atomic read before the
 * lock is taken, so a switched-off run does not touch the mutex while measuring. report copies the
 * table and leaves the text to PerfReport.
 */
#include "core/perf/PerfStats.h"

#include "core/perf/Perf.h"
#include "core/perf/PerfReport.h"
#include "platform/settings/UserDefaults.h"

#include <QMutex>

#include <algorithm>
#include <unordered_map>

namespace mirvo {

namespace {

struct Stats
{
    QMutex mutex;
    PerfStats::Snapshot data;
    std::unordered_map<std::uint64_t, std::uint64_t> openIntervals; // id to start in uptime nanos
};

Stats &stats()
{
    static Stats s;
    return s;
}

} // namespace

bool PerfStats::decideEnabled()
{
    const bool on = qEnvironmentVariable("MIRVO_PERF") == u"1"
        || platform::UserDefaults::standard().boolValue(QStringLiteral("MirvoPerf"));
    // Relaxed order is enough because the flag publishes no other data; threads that meet here on
    // first use each store their own answer.
    s_enabled.store(on ? 1 : 0, std::memory_order_relaxed);
    return on;
}

void PerfStats::record(const char *name, std::uint64_t nanos, std::int64_t units)
{
    if (!isEnabled())
        return;
    QString key = QString::fromLatin1(name);
    const WallClock::time_point now = WallClock::now();
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    // The clock is read when a call is recorded, so this origin is the end of the first call, and
    // an outlier that comes first gets the time 0.
    if (!s.data.since)
        s.data.since = now;
    Entry &entry = s.data.entries[key];
    entry.count += 1;
    entry.nanos += nanos;
    entry.maxNanos = std::max(entry.maxNanos, nanos);
    entry.units += units;
    if (nanos < kOutlierNanos)
        return;
    auto &outliers = s.data.outliers;
    const double at = std::chrono::duration<double>(now - *s.data.since).count();
    // The key may be moved away only because the map lookup above is done with it.
    outliers.append(Outlier { std::move(key), nanos, at });
    if (outliers.size() <= kMaxOutliers)
        return;
    // The shortest goes; among equally short ones the one that came last.
    std::stable_sort(outliers.begin(), outliers.end(),
        [](const Outlier &a, const Outlier &b) { return a.nanos > b.nanos; });
    outliers.resize(kMaxOutliers);
}

void PerfStats::begin(std::uint64_t id)
{
    if (!isEnabled())
        return;
    const std::uint64_t start = Perf::uptimeNanos();
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    // A second begin with the same id replaces the start, so the interval then counts from the
    // later one.
    s.openIntervals[id] = start;
}

void PerfStats::end(const char *name, std::uint64_t id)
{
    if (!isEnabled())
        return;
    std::uint64_t start = 0;
    {
        // This block gives the mutex back before record takes it again; QMutex is not recursive by
        // default, so calling record with it held would deadlock.
        Stats &s = stats();
        QMutexLocker lock(&s.mutex);
        const auto it = s.openIntervals.find(id);
        if (it == s.openIntervals.end())
            return;
        start = it->second;
        // Once erased, a repeated end with this id finds nothing and records nothing.
        s.openIntervals.erase(it);
    }
    record(name, Perf::uptimeNanos() - start, 0);
}

PerfStats::Snapshot PerfStats::snapshot()
{
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    return s.data;
}

QString PerfStats::report()
{
    if (!isEnabled())
        return PerfReport::offText();
    // Copied under the lock, formatted outside it: a report never holds up recording for long.
    return PerfReport::render(snapshot(), WallClock::now());
}

void PerfStats::setEnabledForTesting(bool enabled)
{
    s_enabled.store(enabled ? 1 : 0);
}

void PerfStats::forgetEnabledForTesting()
{
    s_enabled.store(-1);
}

void PerfStats::resetForTesting()
{
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    // This clears the origin too, so the next timing sets a new one; the on/off flag stays as it
    // is.
    s.data = {};
    s.openIntervals.clear();
}

} // namespace mirvo
