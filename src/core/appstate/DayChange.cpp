/*
 * Compares the scheduler's date with the last known one and, when they differ, lets the hooks move
 * the timeline and rebuild planning. The timer runs its callback shortly after local midnight.
 */
#include "core/appstate/DayChange.h"

#include "core/perf/Perf.h"

namespace mirvo {

DayChange::DayChange(const Scheduler &clock)
    : m_clock(clock)
    , m_knownDay(clock.now().date())
{ }

void DayChange::handle()
{
    const QDate today = m_clock.now().date();
    if (today == m_knownDay)
        return;
    const QDate shown = m_hooks.shownDay ? m_hooks.shownDay() : QDate();
    // Must be decided before m_knownDay is overwritten; a timeline showing another day stays
    // there.
    const bool follow = shown == m_knownDay;
    m_knownDay = today;
    if (follow && m_hooks.showDay) {
        Perf::spanUntilIdle("daySwitch");
        m_hooks.showDay(today);
    }
    if (m_hooks.refreshPlanning)
        m_hooks.refreshPlanning();
}

MidnightTimer::MidnightTimer(Scheduler &scheduler, std::function<void()> onMidnight)
    : m_scheduler(scheduler)
    , m_onMidnight(std::move(onMidnight))
{
    arm();
}

void MidnightTimer::arm()
{
    const QDateTime now = m_scheduler.now();
    const QDateTime next = now.date().addDays(1).startOfDay();
    // A second past midnight, so that a timer firing a little early still sees the new day.
    const qint64 delay = now.msecsTo(next) + 1000;
    // Armed again before the callback runs. Scheduled at 23:59:50, the delay is 10,000 + 1,000 =
    // 11,000 ms.
    m_work = m_scheduler.after(delay, [this] {
        arm();
        m_onMidnight();
    });
}

} // namespace mirvo
