#pragma once

#include <QString>

#include <optional>

namespace mirvo::platform {

// The desktop's trash (the freedesktop.org trash in the user's data folder, or the trash folder of
// the item's own volume), where an item can still be restored from the file manager.
class DesktopTrash
{
public:
    DesktopTrash() = delete;

    // Moves the file or folder into the trash. The reason on failure, no value on success; the
    // item is then gone from its place.
    static std::optional<QString> moveToTrash(const QString &path);
};

} // namespace mirvo::platform
