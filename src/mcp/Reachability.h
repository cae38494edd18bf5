#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace mirvo {

// Whether a vault folder answers in time. A network share or an unplugged drive can block a
// file-system call for a long time; the server must not hang with it.
//
// The one place the MCP server asks this: when the vault core offers the same test, only this
// function changes.
class Reachability
{
public:
    Reachability() = delete;

    static constexpr std::chrono::milliseconds vaultTimeout { 2000 };

    // True only when the path (a leading "~" expanded) is an existing folder and the answer
    // came within the timeout. Never blocks longer than that.
    static bool isReachableDirectory(const QString &path, std::chrono::milliseconds timeout = vaultTimeout);

    // Replaces the folder check, so that tests can stand in for a mount that hangs; an empty
    // function restores the real check.
    static void setProbeForTesting(std::function<bool(const QString &)> probe);
};

} // namespace mirvo
