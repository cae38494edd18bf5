#include "core/perf/Perf.h"

#include "platform/settings/UserDefaults.h"

#include <QMutex>

#include <algorithm>
#include <atomic>

namespace mirvo {

namespace {
constexpr std::uint64_t kOutlierNanos = 250'000'000;
constexpr int kMaxOutliers = 20;

struct Stats
{
    QMutex mutex;
    PerfStats::Snapshot data;
    QElapsedTimer period;
};

Stats &stats()
{
    static Stats s;
    return s;
}

// -1 unknown, 0 off, 1 on.
std::atomic<int> g_enabled { -1 };
} // namespace

bool PerfStats::isEnabled()
{
    int e = g_enabled.load(std::memory_order_relaxed);
    if (e < 0) {
        const bool on = qEnvironmentVariable("MIRVO_PERF") == u"1"
            || platform::UserDefaults::standard().boolValue(QStringLiteral("MirvoPerf"));
        e = on ? 1 : 0;
        g_enabled.store(e, std::memory_order_relaxed);
    }
    return e == 1;
}

void PerfStats::record(const char *name, std::uint64_t nanos, std::int64_t units)
{
    if (!isEnabled())
        return;
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    if (!s.period.isValid())
        s.period.start();
    Entry &entry = s.data.entries[QString::fromLatin1(name)];
    entry.calls += 1;
    entry.totalNanos += nanos;
    entry.maxNanos = std::max(entry.maxNanos, nanos);
    entry.units += units;
    if (nanos >= kOutlierNanos) {
        auto &outliers = s.data.outliers;
        outliers.append(Outlier { QString::fromLatin1(name), nanos, double(s.period.nsecsElapsed()) / 1e9 });
        std::stable_sort(outliers.begin(), outliers.end(),
            [](const Outlier &a, const Outlier &b) { return a.nanos > b.nanos; });
        if (outliers.size() > kMaxOutliers)
            outliers.resize(kMaxOutliers);
    }
}

PerfStats::Snapshot PerfStats::snapshot()
{
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    return s.data;
}

QString PerfStats::report()
{
    return {};
}

void PerfStats::setEnabledForTesting(bool enabled)
{
    g_enabled.store(enabled ? 1 : 0);
}

void PerfStats::forgetEnabledForTesting()
{
    g_enabled.store(-1);
}

void PerfStats::resetForTesting()
{
    Stats &s = stats();
    QMutexLocker lock(&s.mutex);
    s.data = {};
    s.period.invalidate();
}

PerfSpan::PerfSpan(const char *name, std::int64_t units)
    : m_name(name)
    , m_units(units)
    , m_active(PerfStats::isEnabled())
{
    if (m_active)
        m_timer.start();
}

PerfSpan::~PerfSpan()
{
    if (m_active)
        PerfStats::record(m_name, std::uint64_t(m_timer.nsecsElapsed()), m_units);
}

} // namespace mirvo
