#include "platform/process/HelperLifetime.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace mirvo::platform {

void HelperLifetime::bind(QProcess &process)
{
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only calls that are safe there.
    process.setChildProcessModifier([parent] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
            ::_exit(127);
        // The program may have died before the request was in place; then no signal comes.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

} // namespace mirvo::platform
