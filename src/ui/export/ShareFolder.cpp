/*
 * Writes files meant for sharing into a private folder and clears stale ones on the way. A write
 * goes through the folder's preparation first, and old files are removed only once the folder has
 * been accepted, so nothing is deleted in a refused one.
 */
#include "ui/export/ShareFolder.h"

#include "ui/support/PrivateFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace mirvo {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Goes by modification time: a file 25 hours old is removed, one 23 hours old stays. Subfolders
// are left alone, and a failed removal is ignored.
void removeOld(const QString &dir)
{
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-ShareFolder::kKeepSeconds);
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : entries) {
        if (f.lastModified() < cutoff)
            QFile::remove(f.filePath());
    }
}

} // namespace

QString ShareFolder::path()
{
    return PrivateFolder::inRuntimeFolder(QStringLiteral("mirvo-teilen"), QStringLiteral("mirvo-teilen"));
}

std::optional<QString> ShareFolder::prepare(QString *error)
{
    const QString dir = path();
    if (!PrivateFolder::prepare(dir, error))
        return std::nullopt;
    removeOld(dir);
    return dir;
}

std::optional<QString> ShareFolder::write(const QString &name, const QByteArray &data, QString *error)
{
    const auto dir = prepare(error);
    if (!dir)
        return std::nullopt;
    const QString target = *dir + u'/' + name;
    QSaveFile file(target);
    // Permissions are narrowed before any data is written. If a step fails, nothing is committed
    // and an earlier file of that name stays intact.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly)
        || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return std::nullopt;
    }
    return target;
}

} // namespace mirvo
