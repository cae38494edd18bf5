#pragma once

#include <QString>

namespace mirvo::platform {

// The mounted file systems as /proc/self/mountinfo lists them.
class Mounts
{
public:
    Mounts() = delete;

    // The file-system type of the mount that holds the path ("ext4", "fuse.rclone", …); empty when
    // the table cannot be read. `mountInfo` stands in for the table's text in tests.
    static QString typeOf(const QString &path);
    static QString typeOf(const QString &path, const QString &mountInfo);
};

} // namespace mirvo::platform
