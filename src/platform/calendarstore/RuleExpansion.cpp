#include "platform/calendarstore/RuleExpansion.h"

#include "platform/calendarstore/RuleCheck.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace mirvo::platform {

namespace {
constexpr qint64 kDay = 86400;
// A range that begins this close after DTSTART (or after the starts known) is reached by going on
// from there; one further away by a new start of the iterator.
constexpr qint64 kNear = 2 * kDay;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

qint64 stepSecs(const icalrecurrencetype &rule)
{
    const qint64 unit = rule.freq == ICAL_SECONDLY_RECURRENCE ? 1
        : rule.freq == ICAL_MINUTELY_RECURRENCE               ? 60
                                                              : 3600;
    return unit * std::max<qint64>(1, rule.interval);
}
} // namespace

RuleExpansion::RuleExpansion(
    icalrecurrencetype rule, qint64 startWall, bool allDay, std::optional<qint64> stopWall, bool expand)
    : m_rule(rule)
    , m_startWall(startWall)
    , m_allDay(allDay)
    , m_stopWall(stopWall)
    // COUNT counts from DTSTART; libical's late start misreads BYWEEKNO (measured: it put the first
    // week of 2027 on Tuesday 29 December 2026) and is untried with other calendar scales.
    , m_lateStart(rule.count == 0 && rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX && !rule.rscale)
{
    m_rule.until = icaltime_null_time();
    if (!expand) {
        m_walls.push_back(startWall);
        m_started = true;
        m_coveredFrom = startWall;
        m_finished = true;
    }
}

bool RuleExpansion::known(qint64 fromWall, qint64 toWall) const
{
    if (!m_started || fromWall < m_coveredFrom)
        return false;
    return m_finished || (!m_walls.empty() && m_walls.back() > toWall);
}

const std::vector<qint64> &RuleExpansion::coverFromStart(qint64 toWall)
{
    return cover(m_startWall, toWall);
}

const std::vector<qint64> &RuleExpansion::cover(qint64 fromWall, qint64 toWall)
{
    fromWall = std::max(fromWall, m_startWall);
    if (toWall < fromWall || (m_stopWall && fromWall > *m_stopWall) || !m_problem.isEmpty()
        || known(fromWall, toWall))
        return m_walls;
    const bool farAhead = !m_walls.empty() && fromWall > m_walls.back() + kNear;
    if (!m_started || fromWall < m_coveredFrom || (m_lateStart && (farAhead || m_walls.size() >= kMaxKept)))
        restart(fromWall);

    int steps = 0;
    while (!m_finished && (m_walls.empty() || m_walls.back() <= toWall)) {
        if (steps == kMaxSteps || m_walls.size() >= kMaxKept) {
            giveUp();
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(m_iterator.get());
        ++steps;
        ++m_steps;
        if (icaltime_is_null_time(next)) {
            m_finished = true;
            break;
        }
        const qint64 wall = Ical::fieldSecs(next);
        if (m_stopWall && wall > *m_stopWall) {
            m_finished = true;
            break;
        }
        if (m_walls.empty() || wall > m_walls.back())
            m_walls.push_back(wall);
    }
    if (m_finished)
        m_iterator.reset();
    return m_walls;
}

void RuleExpansion::restart(qint64 fromWall)
{
    m_walls.clear();
    m_finished = false;
    m_started = true;
    const icaltimetype dtstart = Ical::fromFieldSecs(m_startWall, m_allDay);
    if (!m_lateStart || fromWall - m_startWall <= kNear) {
        m_iterator.reset(icalrecur_iterator_new(m_rule, dtstart));
        m_coveredFrom = m_startWall;
        // DTSTART is the first occurrence whether or not the rule puts it out.
        m_walls.push_back(m_startWall);
    } else if (RuleCheck::belowDaily(m_rule)) {
        // libical's late start loses the phase of a step below a day (measured: FREQ=HOURLY;
        // INTERVAL=7 went on at 05:00 where the series has 00:00), so the iterator begins at the
        // series' last step before the range instead: with no part that leaves steps out (RuleCheck
        // refuses those) the starts from there on are the series' own.
        const qint64 step = stepSecs(m_rule);
        m_coveredFrom = m_startWall + floorDiv(fromWall - m_startWall, step) * step;
        m_iterator.reset(icalrecur_iterator_new(m_rule, Ical::fromFieldSecs(m_coveredFrom, false)));
    } else {
        m_coveredFrom = floorDiv(fromWall, kDay) * kDay;
        m_iterator.reset(icalrecur_iterator_new(m_rule, dtstart));
        if (m_iterator
            && !icalrecur_iterator_set_start(
                m_iterator.get(), Ical::fromFieldSecs(m_coveredFrom, m_allDay))) {
            m_iterator.reset(icalrecur_iterator_new(m_rule, dtstart));
            m_coveredFrom = m_startWall;
            m_walls.push_back(m_startWall);
        }
    }
    if (!m_iterator)
        m_finished = true;
}

void RuleExpansion::giveUp()
{
    m_finished = true;
    m_iterator.reset();
    const QString last = m_walls.empty()
        ? QString()
        : QDateTime::fromSecsSinceEpoch(m_walls.back(), QTimeZone::utc()).toString(u"yyyy-MM-dd");
    m_problem = QStringLiteral("zu viele Wiederholungen, ausgewertet bis %1").arg(last);
}

} // namespace mirvo::platform
