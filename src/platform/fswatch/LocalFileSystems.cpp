#include "platform/fswatch/LocalFileSystems.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <sys/stat.h>

namespace mirvo::platform {

namespace {

// Kinds whose contents change only through this kernel's file system calls.
const QSet<QByteArray> &localKinds()
{
    static const QSet<QByteArray> kinds { "ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "ramfs", "f2fs",
        "zfs", "reiserfs", "jfs", "nilfs2", "bcachefs", "overlay", "vfat", "msdos", "exfat", "ntfs3" };
    return kinds;
}

// Mount points in the table escape blanks, tabs, line feeds and backslashes as octal.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool isBelowOrAt(const QByteArray &path, const QByteArray &folder)
{
    if (folder == "/")
        return true;
    return path == folder || (path.startsWith(folder) && path[folder.size()] == '/');
}

} // namespace

QByteArray mountTable()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

bool hasOtherNames(const QString &file)
{
    struct stat st;
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 && st.st_nlink > 1;
}

bool isOnLocalFileSystems(const QString &folder)
{
    return isOnLocalFileSystems(folder, mountTable());
}

bool isOnLocalFileSystems(const QString &folder, const QByteArray &table)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || table.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(canonical);
    // The file system holding the folder is the last mounted at the longest mount point above it.
    QByteArray holderPoint;
    bool holderLocal = false;
    bool found = false;
    for (const QByteArray &line : table.split('\n')) {
        // "id parent major:minor root mount-point options [optional fields] - kind source options"
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QByteArray point = unescaped(fields[4]);
        const bool local = localKinds().contains(fields[dash + 1]);
        if (isBelowOrAt(path, point) && (!found || point.size() >= holderPoint.size())) {
            holderPoint = point;
            holderLocal = local;
            found = true;
        } else if (!local && isBelowOrAt(point, path)) {
            return false;
        }
    }
    return found && holderLocal;
}

} // namespace mirvo::platform
