#include "core/calendar/TimelineMath.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mirvo::TimelineMath {

namespace {
constexpr double kMinBlockPixels = 20;
} // namespace

qint64 roundAway(double value)
{
    return qint64(std::round(value)); // std::round already rounds halves away from zero
}

int snappedMinutes(double y, double hourHeight)
{
    if (hourHeight <= 0)
        return 0;
    return int(roundAway(y / hourHeight * 60 / 15) * 15);
}

QList<Placement> layout(const QList<platform::CalendarEvent> &events, double hourHeight)
{
    struct Span
    {
        const platform::CalendarEvent *event;
        qint64 start; // milliseconds since the epoch
        qint64 end; // the effective end: at least the minimum span after the start
    };
    const qint64 minSpan = hourHeight > 0 ? qint64(kMinBlockPixels / hourHeight * 3600 * 1000) : 0;
    std::vector<Span> spans;
    spans.reserve(std::size_t(events.size()));
    for (const platform::CalendarEvent &event : events) {
        if (event.allDay)
            continue;
        const qint64 start = event.start.toMSecsSinceEpoch();
        spans.push_back({ &event, start, std::max(event.end.toMSecsSinceEpoch(), start + minSpan) });
    }
    std::stable_sort(
        spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });

    QList<Placement> placed;
    placed.reserve(qsizetype(spans.size()));
    // Sorted by start, the groups of blocks that overlap through a chain are runs: a run ends where
    // the next start is not before the latest end so far. Only blocks of the current run can
    // overlap the next one, so the search for a free column stays within the run.
    std::size_t runStart = 0;
    qint64 runEnd = 0;
    // The blocks of the run still going at the latest start: one that has ended before a start can
    // overlap no later block, so a crowded day costs its overlaps, not the square of its blocks.
    std::vector<std::size_t> running;
    std::vector<bool> taken;
    const auto closeRun = [&placed](std::size_t from) {
        int columns = 1;
        for (auto i = qsizetype(from); i < placed.size(); ++i)
            columns = std::max(columns, placed[i].column + 1);
        for (auto i = qsizetype(from); i < placed.size(); ++i)
            placed[i].columnCount = columns;
    };
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span &span = spans[i];
        if (i > runStart && span.start >= runEnd) {
            closeRun(runStart);
            runStart = i;
            running.clear();
        }
        if (i == runStart)
            runEnd = span.end;
        std::erase_if(running, [&](std::size_t j) { return spans[j].end <= span.start; });
        // With n blocks overlapping, one of the columns 0 to n is free.
        taken.assign(running.size() + 1, false);
        for (std::size_t j : running) {
            const Span &other = spans[j];
            const int column = std::as_const(placed)[qsizetype(j)].column;
            if (other.end > span.start && other.start < span.end && std::size_t(column) < taken.size())
                taken[std::size_t(column)] = true;
        }
        const int column = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
        placed.append({ span.event, column, 1 });
        running.push_back(i);
        runEnd = std::max(runEnd, span.end);
    }
    if (!spans.empty())
        closeRun(runStart);
    return placed;
}

} // namespace mirvo::TimelineMath
