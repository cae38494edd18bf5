#include "core/appstate/ItemMove.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace mirvo {

namespace {

std::atomic<bool> g_crossDevice { false };

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// `created` learns whether `to` itself was made, so that a failed copy never removes an item that
// was there before.
std::optional<QString> copyTree(const QString &from, const QString &to, bool *created = nullptr)
{
    const QFileInfo info(from);
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir().mkdir(to))
            return QStringLiteral("%1: %2").arg(QFileInfo(to).fileName(), errnoText(errno));
        if (created)
            *created = true;
        const QDir source(from);
        const QStringList names
            = source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (auto error = copyTree(source.filePath(name), QDir(to).filePath(name)))
                return error;
        }
        return std::nullopt;
    }
    if (info.isSymLink()) {
        if (!QFile::link(info.symLinkTarget(), to))
            return QStringLiteral("%1: %2").arg(info.fileName(), errnoText(errno));
        if (created)
            *created = true;
        return std::nullopt;
    }
    QFile source(from);
    if (!source.copy(to))
        return source.errorString();
    if (created)
        *created = true;
    return std::nullopt;
}

} // namespace

void ItemMove::setCrossDeviceForTesting(bool always)
{
    g_crossDevice = always;
}

std::optional<QString> ItemMove::move(const QString &from, const QString &to)
{
    // The rename itself refuses a taken name: an item another program puts there after any check
    // of the caller's is never replaced.
    const int code = g_crossDevice ? EXDEV : platform::Files::renameNoReplace(from, to);
    if (code == 0)
        return std::nullopt;
    if (code != EXDEV)
        return errnoText(code);

    // Another file system: copy everything over first; the original goes only when the whole
    // copy is there, and a half copy is cleaned away.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return errnoText(EEXIST);
    bool created = false;
    if (auto error = copyTree(from, to, &created)) {
        // Only a half copy of ours goes, never an item that took the name in between.
        if (created) {
            const QFileInfo target(to);
            if (target.isDir() && !target.isSymLink())
                QDir(to).removeRecursively();
            else
                QFile::remove(to);
        }
        return error;
    }
    const QFileInfo source(from);
    const bool removed
        = source.isDir() && !source.isSymLink() ? QDir(from).removeRecursively() : QFile::remove(from);
    if (!removed)
        return QStringLiteral("%1: %2").arg(source.fileName(), errnoText(errno));
    return std::nullopt;
}

std::optional<QString> ItemMove::copyFile(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return errnoText(EEXIST);
    QFile source(from);
    if (!source.copy(to))
        return source.errorString();
    return std::nullopt;
}

std::optional<QString> ItemMove::makePath(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return std::nullopt;
    if (info.exists())
        return errnoText(EEXIST);
    if (!QDir().mkpath(folder))
        return errnoText(errno ? errno : EACCES);
    return std::nullopt;
}

std::optional<QString> ItemMove::makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0777) != 0)
        return errnoText(errno);
    return std::nullopt;
}

} // namespace mirvo
