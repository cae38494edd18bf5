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

// Runs jobs, which may add further jobs, on the thread that waits and on up to `workers` - 1
// threads of its own, started only while jobs wait for a thread: a small piece of work stays on
// the waiting thread. A pool may start below its most workers and be allowed more once the work
// turns out large. Its own threads run in the background (they give way to the window's thread
// when cores are short); the waiting thread keeps its weight. Each job is told which worker runs
// it (0 the waiting thread, then 1, 2, …), so that it can use things kept per worker without a
// lock. The threads end within wait(), so none outlives the work it was started for.
class JobPool
{
public:
    using Job = std::function<void(int worker)>;

    // Up to `allowed` threads at first (all `workers` when 0 or more).
    explicit JobPool(int workers, int allowed = 0);
    // Jobs still waiting are dropped; jobs running are waited for.
    ~JobPool();
    JobPool(const JobPool &) = delete;
    JobPool &operator=(const JobPool &) = delete;

    // From any thread, a running job's included.
    void add(Job job);
    // Runs jobs on this thread too and returns once none waits or runs, every thread ended; the
    // first exception a job threw is thrown again here, and the jobs that still waited then are
    // dropped. Called once.
    void wait();

    // The most workers there may be; a job's worker number is below it.
    int workers() const { return m_workers; }
    // From any thread: up to `workers` threads from now on (never fewer than allowed before, nor
    // more than the most).
    void allow(int workers);

private:
    void helperLoop(int worker);
    // With the lock held: one more thread; false when the system has none to give.
    bool startHelper();
    // Runs the job; with the lock held before and after.
    void run(std::unique_lock<std::mutex> &lock, Job &job, int worker);
    void stopHelpers();

    const int m_workers;
    int m_allowed;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a job waits, or the pool closes
    std::condition_variable m_idle; // nothing waits or runs any more
    std::deque<Job> m_waiting;
    int m_running = 0;
    int m_sleeping = 0; // helpers waiting for a job
    bool m_callerWaits = false; // the thread in wait() sleeps until a job waits or all ended
    bool m_closing = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_helpers;
};

} // namespace mirvo
