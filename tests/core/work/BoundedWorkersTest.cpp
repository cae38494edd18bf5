#include "core/work/BoundedWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace mirvo;

namespace {

struct RunCase
{
    int helpers;
    int jobs;
};

class BoundedWorkersRuns : public ::testing::TestWithParam<RunCase>
{
};

// Every job runs exactly once, whatever the number of threads and however full the queue gets.
TEST_P(BoundedWorkersRuns, EveryJobOnce)
{
    const RunCase row = GetParam();
    std::vector<std::atomic<int>> runs(size_t(row.jobs));
    BoundedWorkers workers(row.helpers, 4);
    for (int i = 0; i < row.jobs; ++i)
        workers.add([&runs, i] { runs[size_t(i)].fetch_add(1); });
    workers.finish();
    for (int i = 0; i < row.jobs; ++i)
        EXPECT_EQ(runs[size_t(i)].load(), 1) << "job " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, BoundedWorkersRuns,
    ::testing::Values(
        RunCase { 0, 0 }, RunCase { 0, 50 }, RunCase { 1, 1 }, RunCase { 3, 0 }, RunCase { 3, 500 }),
    [](const auto &row) {
        return std::to_string(row.param.helpers) + "Helpers" + std::to_string(row.param.jobs) + "Jobs";
    });

// A gate the test opens: the helper holds a job in it while the test fills the queue.
class Gate
{
public:
    void arrive()
    {
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitForArrival()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

// With the queue full, the handing thread runs the oldest waiting job itself instead of letting
// the queue grow.
TEST(BoundedWorkers, FullQueueRunsTheOldestJobOnTheHandingThread)
{
    Gate gate;
    std::vector<std::thread::id> ranOn(4);
    BoundedWorkers workers(1, 2);
    workers.add([&] {
        ranOn[0] = std::this_thread::get_id();
        gate.arrive();
    });
    gate.waitForArrival();
    for (size_t i = 1; i < 4; ++i)
        workers.add([&ranOn, i] { ranOn[i] = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn[1], std::this_thread::get_id());
    EXPECT_EQ(ranOn[3], std::thread::id());
    gate.open();
    workers.finish();
    EXPECT_NE(ranOn[0], std::this_thread::get_id());
    EXPECT_NE(ranOn[2], std::thread::id());
    EXPECT_NE(ranOn[3], std::thread::id());
}

// A job that throws does not stop the others; finish() throws it again.
TEST(BoundedWorkers, FinishThrowsWhatAJobThrew)
{
    std::atomic<int> ran { 0 };
    BoundedWorkers workers(2, 4);
    for (int i = 0; i < 40; ++i) {
        workers.add([&ran, i] {
            if (i == 7)
                throw std::runtime_error("job 7");
            ran.fetch_add(1);
        });
    }
    EXPECT_THROW(workers.finish(), std::runtime_error);
    EXPECT_EQ(ran.load(), 39);
}

} // namespace
