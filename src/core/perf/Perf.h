#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>

namespace mirvo {

// In-process performance statistics, switched on by MIRVO_PERF=1 or the user default "MirvoPerf".
// When off, recording costs one flag test.
class PerfStats
{
public:
    struct Entry
    {
        std::uint64_t calls = 0;
        std::uint64_t totalNanos = 0;
        std::uint64_t maxNanos = 0;
        std::int64_t units = 0;
    };
    struct Outlier
    {
        QString name;
        std::uint64_t nanos = 0;
        double secondsSinceStart = 0;
    };
    struct Snapshot
    {
        std::map<QString, Entry> entries;
        QList<Outlier> outliers; // the 20 longest calls of 250 ms or more, longest first
    };

    static bool isEnabled();
    static void record(const char *name, std::uint64_t nanos, std::int64_t units);
    static Snapshot snapshot();
    // The German plain-text report of everything measured so far (or how to switch measuring on).
    static QString report();

    // Tests switch measurement on and off and start over.
    static void setEnabledForTesting(bool enabled);
    // Decide the switch again on next use, from the environment and the defaults as they are then.
    static void forgetEnabledForTesting();
    static void resetForTesting();
};

// Measures the scope it lives in under a static name, when measurement is on.
class PerfSpan
{
public:
    explicit PerfSpan(const char *name, std::int64_t units = 0);
    ~PerfSpan();
    PerfSpan(const PerfSpan &) = delete;
    PerfSpan &operator=(const PerfSpan &) = delete;

    void setUnits(std::int64_t units) { m_units = units; }

private:
    const char *m_name;
    std::int64_t m_units;
    bool m_active;
    QElapsedTimer m_timer;
};

} // namespace mirvo
