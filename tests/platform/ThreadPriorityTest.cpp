#include "platform/process/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

using namespace mirvo::platform;

namespace {

int niceOf(pid_t thread)
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

} // namespace

// A thread put in the background gives way to the others; the thread that started it, and so the
// window's thread, keeps its own weight.
TEST(ThreadPriority, TheBackgroundThreadAloneGivesWay)
{
    const pid_t self = ::gettid();
    const int before = niceOf(self);
    if (before >= 19)
        GTEST_SKIP() << "the tests already run as nice as can be";
    int inThread = before;
    std::thread background([&] {
        ThreadPriority::runInBackground();
        inThread = niceOf(::gettid());
    });
    background.join();
    EXPECT_GT(inThread, before);
    EXPECT_EQ(niceOf(self), before);
}
