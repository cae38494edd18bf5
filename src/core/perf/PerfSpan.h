#pragma once

#include "core/perf/Perf.h"

#include <cstdint>

namespace mirvo {

// A clock for the scope it lives in: stopped with its units when the scope ends.
class PerfSpan
{
public:
    explicit PerfSpan(const char *name, std::int64_t units = 0)
        : m_clock(Perf::Clock::start(name))
        , m_units(units)
    { }
    ~PerfSpan() { m_clock.stop(m_units); }
    PerfSpan(const PerfSpan &) = delete;
    PerfSpan &operator=(const PerfSpan &) = delete;

    void setUnits(std::int64_t units) { m_units = units; }

private:
    Perf::Clock m_clock;
    std::int64_t m_units;
};

} // namespace mirvo
