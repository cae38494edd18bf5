#pragma once

#include "core/work/Scheduler.h"

#include <QDate>

#include <functional>

namespace mirvo {

// Notices that the day changed (midnight passed, or the machine woke on a later day). The timeline
// follows to today when it showed the day that just ended; the task lists are rebuilt either way.
class DayChange
{
public:
    struct Hooks
    {
        std::function<QDate()> shownDay;
        std::function<void(QDate)> showDay; // sets the timeline's day and re-reads its events
        std::function<void()> refreshPlanning;
    };

    explicit DayChange(const Scheduler &clock);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    QDate knownDay() const { return m_knownDay; }
    void handle();

private:
    const Scheduler &m_clock;
    QDate m_knownDay;
    Hooks m_hooks;
};

// Fires at every local midnight (and re-arms itself), so that the day change is noticed without a
// wake; a clock that jumps only makes it fire late, and the handler looks at the date anyway.
class MidnightTimer
{
public:
    MidnightTimer(Scheduler &scheduler, std::function<void()> onMidnight);

private:
    void arm();

    Scheduler &m_scheduler;
    std::function<void()> m_onMidnight;
    WorkItem m_work;
};

} // namespace mirvo
