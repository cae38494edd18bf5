#pragma once

#include "core/text/TextRange.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace mirvo {

// One attribute's values over a text: non-overlapping runs [start, end) with a value each; a
// position outside every run has no value. Adjacent runs with equal values are merged on write,
// so the range that at() reports is the longest stretch with that value, as the text view's
// lookups expect.
template<typename T> class AttributeRuns
{
public:
    struct Run
    {
        qsizetype start;
        qsizetype end;
        T value;
    };

    // Sets the value on the range, replacing what was there.
    void set(TextRange range, const T &value)
    {
        if (range.length <= 0)
            return;
        clear(range);
        const qsizetype start = range.location;
        qsizetype end = range.end();
        auto next = m_runs.lower_bound(start);
        if (next != m_runs.end() && next->first == end && next->second.value == value) {
            end = next->second.end;
            next = m_runs.erase(next);
        }
        if (next != m_runs.begin()) {
            auto prev = std::prev(next);
            if (prev->second.end == start && prev->second.value == value) {
                prev->second.end = end;
                return;
            }
        }
        m_runs.emplace_hint(next, start, Entry { end, value });
    }

    // Removes the value from the range.
    void clear(TextRange range)
    {
        if (range.length <= 0 || m_runs.empty())
            return;
        const qsizetype start = range.location;
        const qsizetype end = range.end();
        auto it = m_runs.lower_bound(start);
        if (it != m_runs.begin()) {
            auto prev = std::prev(it);
            if (prev->second.end > start) {
                const Entry tail = prev->second;
                prev->second.end = start;
                if (tail.end > end)
                    m_runs.emplace_hint(it, end, Entry { tail.end, tail.value });
            }
        }
        it = m_runs.lower_bound(start);
        while (it != m_runs.end() && it->first < end) {
            if (it->second.end > end) {
                Entry tail = it->second;
                it = m_runs.erase(it);
                m_runs.emplace_hint(it, end, tail);
                break;
            }
            it = m_runs.erase(it);
        }
    }

    // The value at a position and, when asked, the longest range around it with that value or,
    // for a position without value, the gap between the runs around it (within [0, limit)).
    std::optional<T> at(qsizetype pos, TextRange *effective = nullptr, qsizetype limit = -1) const
    {
        auto it = m_runs.upper_bound(pos);
        if (it != m_runs.begin()) {
            auto prev = std::prev(it);
            if (prev->second.end > pos) {
                if (effective)
                    *effective = { prev->first, prev->second.end - prev->first };
                return prev->second.value;
            }
            if (effective) {
                const qsizetype end = it == m_runs.end() ? (limit < 0 ? pos + 1 : limit) : it->first;
                *effective = { prev->second.end, std::max<qsizetype>(end - prev->second.end, 0) };
            }
            return std::nullopt;
        }
        if (effective) {
            const qsizetype end = it == m_runs.end() ? (limit < 0 ? pos + 1 : limit) : it->first;
            *effective = { 0, std::max<qsizetype>(end, 0) };
        }
        return std::nullopt;
    }

    bool has(qsizetype pos) const { return at(pos).has_value(); }

    // Calls fn(Run) for every run that meets the range, clipped to it, in text order.
    template<typename Fn> void forEach(TextRange range, Fn &&fn) const
    {
        const qsizetype start = range.location;
        const qsizetype end = range.end();
        auto it = m_runs.upper_bound(start);
        if (it != m_runs.begin() && std::prev(it)->second.end > start)
            --it;
        for (; it != m_runs.end() && it->first < end; ++it) {
            const qsizetype s = std::max(start, it->first);
            const qsizetype e = std::min(end, it->second.end);
            if (e > s)
                fn(Run { s, e, it->second.value });
        }
    }

    // Every run, in text order.
    template<typename Fn> void forEach(Fn &&fn) const
    {
        for (const auto &[start, entry] : m_runs)
            fn(Run { start, entry.end, entry.value });
    }

    bool isEmpty() const { return m_runs.empty(); }
    void reset() { m_runs.clear(); }

private:
    struct Entry
    {
        qsizetype end;
        T value;
    };
    std::map<qsizetype, Entry> m_runs;
};

} // namespace mirvo
