#include "core/git/Git.h"

#include <atomic>

namespace mirvo {

namespace {
std::atomic<bool> g_autoCommit{false};
}

bool Git::autoCommitEnabled()
{
    return g_autoCommit.load();
}

void Git::setAutoCommitEnabled(bool enabled)
{
    g_autoCommit.store(enabled);
}

} // namespace mirvo
