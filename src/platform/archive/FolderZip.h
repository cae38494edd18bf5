#pragma once

#include <QString>

namespace mirvo::platform {

// Packs a folder into a ZIP file through libzip: the folder's own name is the archive's single top
// entry, with everything below it (regular files and folders; links are left out).
class FolderZip
{
public:
    FolderZip() = delete;

    // Writes the archive to a new file beside `destination` and renames it into place, so that an
    // existing file there stays whole until the new archive is complete. False with a reason in
    // *error (the file name and what went wrong) when nothing was written; no partial file is left.
    static bool pack(const QString &folder, const QString &destination, QString *error);
};

} // namespace mirvo::platform
