#include "platform/process/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {
// How much nicer a background thread is than the process: the window's thread gets about ten
// times its share of a contended core. 19 is the nicest there is.
constexpr int kBackgroundNice = 10;
constexpr int kNicest = 19;
} // namespace

void ThreadPriority::runInBackground()
{
    // On Linux a thread's niceness is its own, set through its thread id; it starts as the
    // process's. Failing leaves the thread at the weight it had, which is only slower for others.
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno != 0 || now >= kNicest)
        return;
    (void)::setpriority(PRIO_PROCESS, self, std::min(now + kBackgroundNice, kNicest));
}

} // namespace mirvo::platform
