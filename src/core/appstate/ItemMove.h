#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// Moving and copying vault items on the file system. A move is a rename where it can be; across
// file systems (a vault on another disk, an archive folder on a mount) the item is copied whole
// and only then is the original removed, so nothing is lost when the copy fails half-way.
class ItemMove
{
public:
    ItemMove() = delete;

    // Moves the file or folder to `to`, which must not exist. The error's description on
    // failure, no value on success.
    static std::optional<QString> move(const QString &from, const QString &to);
    // Copies one file to `to`, which must not exist.
    static std::optional<QString> copyFile(const QString &from, const QString &to);
    // Creates the folder and its missing parents.
    static std::optional<QString> makePath(const QString &folder);
    // Creates the folder only when its parent exists.
    static std::optional<QString> makeFolder(const QString &folder);

    // Tests stand in for a second file system: a rename refused as EXDEV takes the copy road.
    static void setCrossDeviceForTesting(bool always);
};

} // namespace mirvo
