#include "core/work/JobPool.h"

#include "platform/process/ThreadPriority.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace mirvo {

JobPool::JobPool(int workers, int allowed)
    : m_workers(std::max(1, workers))
    , m_allowed(allowed <= 0 ? m_workers : std::min(allowed, m_workers))
{
    m_helpers.reserve(size_t(m_workers - 1));
}

JobPool::~JobPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.clear();
    }
    stopHelpers();
}

void JobPool::add(Job job)
{
    std::unique_lock lock(m_mutex);
    if (m_closing)
        return;
    m_waiting.push_back(std::move(job));
    if (m_callerWaits)
        m_idle.notify_one();
    // A sleeping helper takes it; else a new helper, when the jobs outnumber the threads that
    // will soon ask for one.
    if (m_sleeping > 0) {
        lock.unlock();
        m_wake.notify_one();
        return;
    }
    if (qsizetype(m_waiting.size()) > 1 && int(m_helpers.size()) + 1 < m_allowed)
        startHelper();
}

bool JobPool::startHelper()
{
    try {
        const int worker = int(m_helpers.size()) + 1;
        m_helpers.emplace_back([this, worker] {
            platform::ThreadPriority::runInBackground();
            helperLoop(worker);
        });
        return true;
    } catch (const std::system_error &) {
        // No thread to be had: those there are do the work.
        return false;
    }
}

void JobPool::allow(int workers)
{
    std::lock_guard lock(m_mutex);
    m_allowed = std::clamp(workers, m_allowed, m_workers);
    // Jobs already waiting get the further threads now, as jobs added from here on would.
    for (qsizetype extra = qsizetype(m_waiting.size()) - 1 - m_sleeping;
         extra > 0 && int(m_helpers.size()) + 1 < m_allowed && !m_closing; --extra) {
        if (!startHelper())
            return;
    }
}

void JobPool::run(std::unique_lock<std::mutex> &lock, Job &job, int worker)
{
    ++m_running;
    lock.unlock();
    std::exception_ptr error;
    try {
        job(worker);
    } catch (...) {
        error = std::current_exception();
    }
    job = nullptr; // what the job held goes before the pool may count it as done
    lock.lock();
    --m_running;
    if (error && !m_error) {
        m_error = error;
        m_waiting.clear();
    }
    if (m_waiting.empty() && m_running == 0)
        m_idle.notify_all();
}

void JobPool::helperLoop(int worker)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_sleeping;
        m_wake.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
        --m_sleeping;
        if (m_waiting.empty())
            return;
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        run(lock, job, worker);
    }
}

void JobPool::wait()
{
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_waiting.empty()) {
                Job job = std::move(m_waiting.front());
                m_waiting.pop_front();
                run(lock, job, 0);
                continue;
            }
            if (m_running == 0)
                break;
            // A running job may still add work: wake for that too.
            m_callerWaits = true;
            m_idle.wait(lock, [this] { return !m_waiting.empty() || m_running == 0; });
            m_callerWaits = false;
        }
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

void JobPool::stopHelpers()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_helpers)
        t.join();
    m_helpers.clear();
}

} // namespace mirvo
