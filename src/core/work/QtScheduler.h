#pragma once

#include "core/work/Scheduler.h"

namespace mirvo {

// The real clock and Qt timers on the calling thread's event loop.
class QtScheduler : public Scheduler
{
public:
    QDateTime now() const override;
    WorkItem after(qint64 delayMs, std::function<void()> work) override;
    WorkItem every(qint64 intervalMs, std::function<void()> work) override;

private:
    static WorkItem start(qint64 ms, bool repeating, std::function<void()> work);
};

} // namespace mirvo
