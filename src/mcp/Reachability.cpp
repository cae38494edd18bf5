#include "mcp/Reachability.h"

#include "core/config/VaultConfig.h"

#include <QFileInfo>

#include <future>
#include <memory>
#include <thread>

namespace mirvo {

namespace {

std::function<bool(const QString &)> &probe()
{
    static std::function<bool(const QString &)> p;
    return p;
}

} // namespace

void Reachability::setProbeForTesting(std::function<bool(const QString &)> replacement)
{
    probe() = std::move(replacement);
}

bool Reachability::isReachableDirectory(const QString &path, std::chrono::milliseconds timeout)
{
    const QString expanded = expandTilde(path);
    std::function<bool(const QString &)> check = probe();
    if (!check)
        check = [](const QString &folder) { return QFileInfo(folder).isDir(); };
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    // Detached: a check stuck in the kernel must not hold the caller, and it ends on its own
    // when the drive answers (or with the process).
    std::thread([answer, expanded, check] { answer->set_value(check(expanded)); }).detach();
    return result.wait_for(timeout) == std::future_status::ready && result.get();
}

} // namespace mirvo
