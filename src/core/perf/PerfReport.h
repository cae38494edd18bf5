#pragma once

#include "core/perf/PerfStats.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The German plain-text performance report: single items with their share of the measured time,
// operations (which contain single items), and the longest single calls. Numbers always take a
// point as decimal separator, whatever the locale, so that reports compare across machines.
class PerfReport
{
public:
    PerfReport() = delete;

    // The names reported as operations; every other name is a single item.
    static const QStringList &frames();
    // The operations measured until the main thread is idle again, marked "▶".
    static const QStringList &untilIdle();

    // The report of a snapshot at the moment `now`.
    static QString render(const PerfStats::Snapshot &snapshot, PerfStats::WallClock::time_point now);
    // What the report says while measurement is off: how to switch it on.
    static QString offText();

    static QString duration(double seconds);
    static QString header(const QString &lead);
    static QString row(
        const QString &name, const PerfStats::Entry &entry, std::optional<double> share, const QString &lead);
};

} // namespace mirvo
