#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvo {

// Runs jobs that one thread hands in, on that thread and on up to `helpers` threads of their own.
// At most `maxWaiting` jobs wait at a time: when the queue is full, the handing thread runs the
// oldest itself, so that what waiting jobs hold (open folders, say) stays bounded and the
// producer never blocks. Jobs end in any order; each writes its own results.
class BoundedWorkers
{
public:
    BoundedWorkers(int helpers, qsizetype maxWaiting);
    // Jobs still waiting are dropped; jobs running are waited for.
    ~BoundedWorkers();
    BoundedWorkers(const BoundedWorkers &) = delete;
    BoundedWorkers &operator=(const BoundedWorkers &) = delete;

    void add(std::function<void()> job);
    // Runs the waiting jobs on this thread too and returns once every job has ended, so that their
    // results can be read; the first exception a job threw is thrown again here.
    void finish();

private:
    void helperLoop();
    void run(const std::function<void()> &job);
    void stopHelpers();

    const qsizetype m_maxWaiting;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_waiting;
    bool m_closing = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_helpers;
};

} // namespace mirvo
