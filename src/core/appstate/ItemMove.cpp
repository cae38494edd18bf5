#include "core/appstate/ItemMove.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace mirvo {

namespace {

std::atomic<bool> g_crossDevice { false };

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

std::optional<QString> copyTree(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir().mkdir(to))
            return QStringLiteral("%1: %2").arg(QFileInfo(to).fileName(), errnoText(errno));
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
        return std::nullopt;
    }
    QFile source(from);
    if (!source.copy(to))
        return source.errorString();
    return std::nullopt;
}

} // namespace

void ItemMove::setCrossDeviceForTesting(bool always)
{
    g_crossDevice = always;
}

std::optional<QString> ItemMove::move(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return errnoText(EEXIST);
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    int code = 0;
    if (g_crossDevice)
        code = EXDEV;
    else if (std::rename(src.constData(), dst.constData()) != 0)
        code = errno;
    if (code == 0)
        return std::nullopt;
    if (code != EXDEV)
        return errnoText(code);

    // Another file system: copy everything over first; the original goes only when the whole
    // copy is there, and a half copy is cleaned away.
    if (auto error = copyTree(from, to)) {
        QFileInfo target(to);
        if (target.isDir() && !target.isSymLink())
            QDir(to).removeRecursively();
        else
            QFile::remove(to);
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
