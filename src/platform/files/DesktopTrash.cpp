#include "platform/files/DesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mirvo::platform {

std::optional<QString> DesktopTrash::moveToTrash(const QString &path)
{
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        return QStringLiteral("%1: %2").arg(item.fileName(), QStringLiteral("No such file or directory"));
    // Qt creates only the last folder of the home trash; with no data folder yet it would set the
    // item down beside the working directory instead, so the data folder is made first.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return QStringLiteral("%1: %2").arg(data, QStringLiteral("cannot create the data folder"));
    const QString refused
        = QStringLiteral("%1: %2").arg(item.fileName(), QStringLiteral("cannot be moved to the trash"));
    QFile file(path);
    if (!file.moveToTrash())
        return file.errorString().isEmpty() ? refused : file.errorString();
    // After a move the file names its place in the trash, which must be a real trash folder.
    if (!QFileInfo(file.fileName()).isAbsolute() || QFileInfo::exists(path))
        return refused;
    return std::nullopt;
}

} // namespace mirvo::platform
