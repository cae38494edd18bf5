#include "mcp/Reachability.h"

#include "core/config/VaultConfig.h"

#include <QFileInfo>

#include <future>
#include <memory>
#include <thread>

namespace mirvo {

bool Reachability::isReachableDirectory(const QString &path, std::chrono::milliseconds timeout)
{
    const QString expanded = expandTilde(path);
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    // Detached: a check stuck in the kernel must not hold the caller, and it ends on its own
    // when the drive answers (or with the process).
    std::thread([answer, expanded] { answer->set_value(QFileInfo(expanded).isDir()); }).detach();
    return result.wait_for(timeout) == std::future_status::ready && result.get();
}

} // namespace mirvo
