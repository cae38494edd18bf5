/*
 * Feeds helper threads from one mutex-guarded queue that the adding thread and finish() also take
 * from. run() keeps the first exception a job throws until finish() has drained the queue and
 * joined the helpers. From then on there are no helpers, and add() runs each job before it
 * returns.
 */
#include "core/work/BoundedWorkers.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace mirvo {

BoundedWorkers::BoundedWorkers(int helpers, qsizetype maxWaiting)
    : m_maxWaiting(std::max<qsizetype>(1, maxWaiting))
{
    m_helpers.reserve(size_t(std::max(0, helpers)));
    for (int i = 0; i < helpers; ++i) {
        try {
            m_helpers.emplace_back([this] { helperLoop(); });
        } catch (const std::system_error &) {
            // No thread to be had: the ones there are, or the handing thread alone, do the work.
            break;
        }
    }
}

BoundedWorkers::~BoundedWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.clear();
    }
    stopHelpers();
}

void BoundedWorkers::add(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    if (m_helpers.empty()) {
        // run() locks the same mutex to record an exception, so it must not be held here.
        lock.unlock();
        run(job);
        return;
    }
    // With room for 2 and A, B waiting, adding C queues C and runs A here. The count is unchanged,
    // so the earlier notifications still suffice.
    if (qsizetype(m_waiting.size()) >= m_maxWaiting) {
        std::function<void()> oldest = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waiting.push_back(std::move(job));
        lock.unlock();
        run(oldest);
        return;
    }
    m_waiting.push_back(std::move(job));
    lock.unlock();
    m_wake.notify_one();
}

void BoundedWorkers::finish()
{
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(m_mutex);
            if (m_waiting.empty())
                break;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        run(job);
    }
    stopHelpers();
    std::exception_ptr error;
    {
        std::lock_guard lock(m_mutex);
        error = std::exchange(m_error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

void BoundedWorkers::helperLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
            // Closing alone does not end a helper: it goes on until the queue is empty.
            if (m_waiting.empty())
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        run(job);
    }
}

void BoundedWorkers::run(const std::function<void()> &job)
{
    try {
        job();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_error)
            m_error = std::current_exception();
    }
}

void BoundedWorkers::stopHelpers()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a helper between its check and its sleep cannot miss it.
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_helpers)
        t.join();
    // Leaves the destructor nothing to join after finish().
    m_helpers.clear();
}

} // namespace mirvo
