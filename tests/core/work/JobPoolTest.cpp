#include "core/work/JobPool.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

using namespace mirvo;

namespace {

int threadsOfProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A job that splits its range in two jobs until the range is one job's worth, as a folder's
// listing hands on its subfolders and its notes.
void split(JobPool &pool, std::vector<std::atomic<int>> &runs, std::atomic<bool> &badWorker, int from, int to,
    int worker)
{
    if (worker < 0 || worker >= pool.workers())
        badWorker = true;
    if (to - from == 1) {
        runs[size_t(from)].fetch_add(1);
        return;
    }
    const int mid = from + (to - from) / 2;
    pool.add([&pool, &runs, &badWorker, from, mid](int w) { split(pool, runs, badWorker, from, mid, w); });
    split(pool, runs, badWorker, mid, to, worker);
}

class JobPoolRuns : public ::testing::TestWithParam<int>
{
};

} // namespace

// Every job runs once, also those that jobs add; each is told a worker number below the pool's;
// and when wait() returns, no thread of the pool is left.
TEST_P(JobPoolRuns, EveryJobOnceAndNoThreadLeft)
{
    const int before = threadsOfProcess();
    constexpr int kJobs = 3000;
    std::vector<std::atomic<int>> runs(kJobs);
    std::atomic<bool> badWorker { false };
    {
        JobPool pool(GetParam());
        pool.add([&](int w) { split(pool, runs, badWorker, 0, kJobs, w); });
        pool.wait();
        EXPECT_EQ(threadsOfProcess(), before);
    }
    for (int i = 0; i < kJobs; ++i)
        ASSERT_EQ(runs[size_t(i)].load(), 1) << "job " << i;
    EXPECT_FALSE(badWorker);
}

INSTANTIATE_TEST_SUITE_P(Workers, JobPoolRuns, ::testing::Values(1, 2, 8));

// A job that throws ends the work: the jobs still waiting are dropped, the exception comes out of
// wait(), and the threads end all the same.
TEST(JobPool, AThrowingJobEndsTheWorkAndComesOutOfWait)
{
    const int before = threadsOfProcess();
    for (const int workers : { 1, 4 }) {
        std::atomic<int> ran { 0 };
        JobPool pool(workers);
        for (int i = 0; i < 200; ++i) {
            pool.add([&ran, i](int) {
                if (i == 3)
                    throw std::runtime_error("kaputt");
                ran.fetch_add(1);
            });
        }
        EXPECT_THROW(pool.wait(), std::runtime_error) << workers;
        // On the waiting thread alone the jobs run in the order they came.
        if (workers == 1) {
            EXPECT_EQ(ran.load(), 3);
        }
        EXPECT_EQ(threadsOfProcess(), before) << workers;
    }
}

// A pool that starts below its most workers keeps to the threads it was allowed until it is
// allowed more; then the jobs still to come spread over them, and still none outlives wait().
TEST(JobPool, StartsWithTheThreadsAllowedAndTakesMoreWhenAllowed)
{
    const int before = threadsOfProcess();
    std::mutex lock;
    std::condition_variable ran;
    std::set<int> early;
    std::set<int> late;
    std::atomic<int> done { 0 };
    constexpr int kJobs = 400;
    JobPool pool(4, 1);
    for (int i = 0; i < kJobs; ++i) {
        pool.add([&, i](int w) {
            std::unique_lock hold(lock);
            (i < kJobs / 2 ? early : late).insert(w);
            done.fetch_add(1);
            ran.notify_all();
            if (i != kJobs / 2)
                return;
            // The job that allows more waits until another thread has taken one of the jobs still
            // waiting (a deadline only so that a broken pool fails instead of hanging).
            pool.allow(4);
            ran.wait_for(hold, std::chrono::seconds(30), [&] { return late.size() > 1; });
        });
    }
    EXPECT_EQ(threadsOfProcess(), before);
    pool.wait();
    EXPECT_EQ(done.load(), kJobs);
    EXPECT_EQ(early, std::set<int> { 0 });
    EXPECT_GT(late.size(), 1u);
    EXPECT_EQ(threadsOfProcess(), before);
}
