/*
 * Runs scheduled work against a clock that a test moves by hand. after() and every() both go
 * through add(), which stores an entry and returns the handle to its state; advance() then picks
 * due entries one at a time. The list holds that state only weakly, so dropping the handle drops
 * the work.
 */
#include "ManualScheduler.h"

namespace mirvo::test {

ManualScheduler::ManualScheduler(const QDateTime &start)
    : m_now(start)
{ }

WorkItem ManualScheduler::after(qint64 delayMs, std::function<void()> work)
{
    return add(delayMs, 0, std::move(work));
}

WorkItem ManualScheduler::every(qint64 intervalMs, std::function<void()> work)
{
    return add(intervalMs, intervalMs, std::move(work));
}

WorkItem ManualScheduler::add(qint64 ms, qint64 interval, std::function<void()> work)
{
    auto state = std::make_shared<WorkItem::State>();
    auto entry = std::make_shared<Entry>();
    entry->state = state;
    entry->due = m_now.addMSecs(std::max<qint64>(ms, 0));
    entry->interval = interval;
    entry->work = std::move(work);
    entry->seq = m_seq++;
    m_entries.append(entry);
    return WorkItem(std::move(state));
}

int ManualScheduler::pendingCount() const
{
    int n = 0;
    for (const auto &e : m_entries) {
        auto s = e->state.lock();
        if (s && !s->done)
            ++n;
    }
    return n;
}

void ManualScheduler::advance(qint64 ms)
{
    const QDateTime target = m_now.addMSecs(ms);
    for (;;) {
        // Swept on each pass, since the work just run may have dropped the handle of another item.
        m_entries.removeIf([](const std::shared_ptr<Entry> &e) {
            auto s = e->state.lock();
            return !s || s->done;
        });
        std::shared_ptr<Entry> next;
        for (const auto &e : m_entries) {
            if (e->due <= target
                && (!next || e->due < next->due || (e->due == next->due && e->seq < next->seq)))
                next = e;
        }
        if (!next)
            break;
        m_now = next->due;
        auto state = next->state.lock();
        // A repeat is queued again before its work runs, with a fresh seq, so it follows items
        // already waiting for the same instant. With an interval of 1000, advance(3000) runs it at
        // 1000, 2000 and 3000.
        if (next->interval > 0) {
            next->due = next->due.addMSecs(next->interval);
            next->seq = m_seq++;
        } else {
            state->done = true;
        }
        next->work();
    }
    m_now = target;
}

} // namespace mirvo::test
