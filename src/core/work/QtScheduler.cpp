/*
 * Pairs each piece of work with a heap-allocated timer and a state shared with the returned
 * handle. The timer's callback holds that state only weakly, so the handle decides how long it
 * lives.
 */
#include "core/work/QtScheduler.h"

#include <QTimer>

namespace mirvo {

QDateTime QtScheduler::now() const
{
    return QDateTime::currentDateTime();
}

WorkItem QtScheduler::after(qint64 delayMs, std::function<void()> work)
{
    return start(delayMs, false, std::move(work));
}

WorkItem QtScheduler::every(qint64 intervalMs, std::function<void()> work)
{
    return start(intervalMs, true, std::move(work));
}

WorkItem QtScheduler::start(qint64 ms, bool repeating, std::function<void()> work)
{
    auto state = std::make_shared<WorkItem::State>();
    auto *timer = new QTimer;
    timer->setSingleShot(!repeating);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::chrono::milliseconds(std::max<qint64>(ms, 0)));
    std::weak_ptr<WorkItem::State> weak = state;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, timer, repeating, work] {
        auto s = weak.lock();
        if (!s || s->done) {
            timer->deleteLater();
            return;
        }
        if (!repeating) {
            // Marked done before the work runs, so dropping the handle inside it does not call the
            // hook on a timer already being deleted.
            s->done = true;
            s->cancelHook = nullptr;
            timer->deleteLater();
        }
        // The work may drop the last handle of this item; `s` keeps the state alive meanwhile.
        work();
    });
    // Deletion is deferred because repeating work may cancel its own item while the timer is still
    // emitting.
    state->cancelHook = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    timer->start();
    return WorkItem(std::move(state));
}

} // namespace mirvo
