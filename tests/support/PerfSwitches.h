#pragma once

#include "core/perf/Perf.h"

namespace mirvo::test {

// Sets both measuring outlets for one test and starts from empty statistics and marks; after it,
// both switches are undecided again (the next use reads the environment, as a fresh process
// does) and nothing measured is left behind for the next test.
class ScopedPerfSwitches
{
public:
    ScopedPerfSwitches(bool counting, bool recording)
    {
        PerfStats::setEnabledForTesting(counting);
        SignpostLog::setRecordingForTesting(recording);
        PerfStats::resetForTesting();
        SignpostLog::resetForTesting();
    }
    ~ScopedPerfSwitches()
    {
        PerfStats::resetForTesting();
        SignpostLog::resetForTesting();
        PerfStats::forgetEnabledForTesting();
        SignpostLog::forgetRecordingForTesting();
    }
    ScopedPerfSwitches(const ScopedPerfSwitches &) = delete;
    ScopedPerfSwitches &operator=(const ScopedPerfSwitches &) = delete;
};

} // namespace mirvo::test
