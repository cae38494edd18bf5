#pragma once

#include "platform/calendarstore/Ical.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace mirvo::platform {

// The wall-clock starts an RRULE puts out, from libical's iterator run on the wall clock (a
// floating DTSTART, so that a 09:00 series stays at 09:00 across daylight-saving changes). Starts
// are expanded when asked for and kept. A rule without COUNT is expanded from just before the asked
// range, not from DTSTART, so that a series begun decades ago costs no more than one begun last
// week; every expansion is bounded in iterator steps and in kept starts.
class RuleExpansion
{
public:
    // Iterator steps one cover() may take, and starts kept at most: far more than any range a
    // calendar view asks for needs, far less than a runaway rule (every second, every minute) or a
    // COUNT of a million would take.
    static constexpr int kMaxSteps = 20000;
    static constexpr std::size_t kMaxKept = 100000;

    // The rule's UNTIL is left out here: no start after stopWall is wanted (the caller compares
    // instants itself). expand false: the rule is not run at all and DTSTART is its only start.
    RuleExpansion(icalrecurrencetype rule, qint64 startWall, bool allDay, std::optional<qint64> stopWall,
        bool expand = true);

    // Afterwards walls() holds every start in [fromWall, toWall], unless a bound was reached
    // (problem() then says so).
    const std::vector<qint64> &cover(qint64 fromWall, qint64 toWall);
    // The same, with every start from DTSTART on: what a COUNT has used up by then.
    const std::vector<qint64> &coverFromStart(qint64 toWall);

    // Ascending, without repeats.
    const std::vector<qint64> &walls() const { return m_walls; }
    // Why starts are missing (a German phrase); empty when the rule was expanded as far as asked.
    const QString &problem() const { return m_problem; }
    // Iterator steps taken so far.
    int steps() const { return m_steps; }

private:
    bool known(qint64 fromWall, qint64 toWall) const;
    void restart(qint64 fromWall);
    void giveUp();

    icalrecurrencetype m_rule;
    qint64 m_startWall;
    bool m_allDay;
    std::optional<qint64> m_stopWall;
    bool m_lateStart; // may start near the asked range instead of at DTSTART

    std::vector<qint64> m_walls;
    bool m_started = false;
    qint64 m_coveredFrom = 0; // every start from here to m_walls.back() is in m_walls
    bool m_finished = false; // and none comes after m_walls.back()
    IcalIteratorPtr m_iterator;
    QString m_problem;
    int m_steps = 0;
};

} // namespace mirvo::platform
