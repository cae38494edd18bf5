#pragma once

#include <QByteArray>
#include <QString>

namespace mirvo::platform {

// Whether the folder lies on a local file system of a kind whose every change passes through this
// kernel, and so is reported to inotify, and the same holds for every file system mounted below
// it. Network and FUSE file systems are not: another machine or process may change them unseen.
// False when the mount table cannot be read or the folder does not exist.
bool isOnLocalFileSystems(const QString &folder);
// The same judged from a mount table as mountTable() gives it.
bool isOnLocalFileSystems(const QString &folder, const QByteArray &table);

// The mount table of this process as it stands; empty when it cannot be read. Mounting over a
// folder changes what lies there without any file event, so a caller relying on events compares
// tables.
QByteArray mountTable();

// Whether the file has further hard links: changes made through another of its names are not
// reported to a watch on this name's folder.
bool hasOtherNames(const QString &file);

} // namespace mirvo::platform
