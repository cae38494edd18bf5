#pragma once

#include "platform/files/Files.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo::platform {

// Replaces a file with new contents only while it is still the one that was read, so that a save
// by another program in between is never overwritten. The new contents are written and synced
// under a hidden temporary name first; the file is checked just before the atomic exchange, and
// the file that came out of the exchange is checked once more: when another program changed it at
// the last moment, the exchange is undone and the caller reads again.
class GuardedReplace
{
public:
    GuardedReplace() = delete;

    enum class Outcome { replaced, changed, failed };
    struct Result
    {
        Outcome outcome = Outcome::failed;
        QString error; // why it failed
    };

    // `expected` is the stamp of the file as it was read, or none when the file must still be
    // absent (it is then created). A symbolic link is followed: its target is replaced. The file
    // keeps its permissions; a new one gets the default ones.
    static Result replace(
        const QString &path, QByteArrayView bytes, const std::optional<FileStamp> &expected);

    // Called when the new contents are synced, before the check and the exchange; tests change the
    // file there behind the writer's back.
    static void setBeforeExchangeHookForTesting(std::function<void()> hook);
    // Called between the last check and the exchange, while the lease (if any) is held: a hook
    // that opens the file for writing there would wait for the lease, so tests rename over it.
    static void setAfterCheckHookForTesting(std::function<void()> hook);
    // Called when a save that slipped in is about to be swapped back into place; tests take the
    // note away there, so that it cannot be, and the save is kept under "<name>.conflict".
    static void setBeforeSwapBackHookForTesting(std::function<void()> hook);
};

} // namespace mirvo::platform
