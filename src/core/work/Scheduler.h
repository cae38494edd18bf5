#pragma once

#include "core/work/WorkItem.h"

#include <QDateTime>

#include <functional>

namespace mirvo {

// The clock and the delayed work of the window app's state. Every rule about time (the save delay,
// the re-index pause, the watcher pause, the day change) reads and waits through this, so that a
// test can drive the rules with a clock of its own instead of waiting.
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    virtual QDateTime now() const = 0;

    // Runs `work` once on the main thread after `delayMs`, unless the item is cancelled or dropped.
    virtual WorkItem after(qint64 delayMs, std::function<void()> work) = 0;
    // Runs `work` every `intervalMs` until the item is cancelled or dropped.
    virtual WorkItem every(qint64 intervalMs, std::function<void()> work) = 0;
};

} // namespace mirvo
