#pragma once

#include <QString>

namespace mirvo::platform {

// Whether the folder lies on a local file system of a kind whose every change passes through this
// kernel, and so is reported to inotify, and the same holds for every file system mounted below
// it. Network and FUSE file systems are not: another machine or process may change them unseen.
// False when the mount table cannot be read or the folder does not exist.
bool isOnLocalFileSystems(const QString &folder);

} // namespace mirvo::platform
