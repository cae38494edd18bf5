#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo::platform {

// Files replaced in one step: the new contents are written and synced under a hidden temporary
// name beside the file ("." + name + ".XXXXXX.mirvo-save", the name cut short where the whole would
// be too long for the file system) and renamed over it. The vault index,
// the watcher and Git auto-commit leave such names alone, and one that a killed process left behind
// is removed at the next write into its folder.
class AtomicWrite
{
public:
    AtomicWrite() = delete;

    static const char *temporarySuffix();
    // `prefix` + `name` + `suffix` as a name in `folder`: only as much of `name` as the folder's
    // limit on a name's length leaves room for, cut where a UTF-8 character begins.
    static QByteArray nameWithin(
        const QByteArray &folder, const QByteArray &name, QByteArrayView prefix, QByteArrayView suffix);
    // Whether a file name is one of these temporary names.
    static bool isTemporaryName(QStringView name);

    // Replaces the file with the bytes, whatever it holds now. A symbolic link is followed: its
    // target is replaced. The file keeps its permissions unless others are given; a new one gets
    // the default ones. The error's description on failure.
    static std::optional<QString> write(const QString &path, QByteArrayView bytes,
        std::optional<QFileDevice::Permissions> permissions = std::nullopt);

    struct Temporary
    {
        QByteArray path; // empty when it could not be written
        QString error;
    };
    // Writes and syncs the bytes under a temporary name beside `target` (a path as the file system
    // spells it), with the file's permission bits `mode`.
    static Temporary writeBeside(const QByteArray &target, QByteArrayView bytes, unsigned mode);
    // The permission bits for `target`: the given ones, else its own when it exists, else the
    // default for new files.
    static unsigned modeFor(const QByteArray &target, std::optional<QFileDevice::Permissions> permissions);
    // The target of a path: a symbolic link resolved to the file it names (when that exists).
    static QByteArray resolved(const QString &path);
    // Removes temporary files older than a minute from the folder; each folder once per process.
    static void removeStaleOnce(const QByteArray &folder);
};

} // namespace mirvo::platform
