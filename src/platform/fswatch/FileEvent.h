#pragma once

#include <QList>
#include <QString>

namespace mirvo::platform {

// One reported change. The flag values are those of the file-event service the callers were
// written against, so that they can test bits without knowing where the events came from.
struct FileEvent
{
    enum Flag : quint32 {
        MustScanSubDirs = 0x1, // events were lost (queue overflow, watch limit): rescan below `path`
        RootChanged = 0x20, // the watched folder itself was deleted or moved
        Unmount = 0x80,
        ItemCreated = 0x100,
        ItemRemoved = 0x200,
        ItemInodeMetaMod = 0x400,
        ItemRenamed = 0x800,
        ItemModified = 0x1000,
        ItemIsFile = 0x10000,
        ItemIsDir = 0x20000,
    };

    QString path; // absolute
    quint32 flags = 0;

    bool operator==(const FileEvent &) const = default;
};

using FileEventBatch = QList<FileEvent>;

} // namespace mirvo::platform
