#include "platform/archive/FolderZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace mirvo::platform {

namespace {

struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Adds the folder's entries below `prefix` ("Top/"), folders before their contents, in name order
// so that the same folder always gives the same archive.
bool addFolder(zip_t *archive, const QString &folder, const QString &prefix, QString *error)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString name = prefix + entry.fileName();
        const QByteArray path = QFile::encodeName(entry.filePath());
        if (entry.isDir()) {
            if (zip_dir_add(archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0
                || !addFolder(archive, entry.filePath(), name + u'/', error)) {
                if (error->isEmpty())
                    *error = QString::fromUtf8(zip_strerror(archive));
                return false;
            }
            continue;
        }
        if (!entry.isFile())
            continue;
        // The file is read when the archive is closed.
        zip_source_t *source = zip_source_file(archive, path.constData(), 0, 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            *error = entry.filePath() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive));
            return false;
        }
    }
    return true;
}

} // namespace

bool FolderZip::pack(const QString &folder, const QString &destination, QString *error)
{
    const QFileInfo source(folder);
    if (!source.isDir()) {
        *error = folder + QStringLiteral(": not a folder");
        return false;
    }
    const QFileInfo target(destination);
    const QString temporary = target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + u'.'
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part"));
    const QByteArray temporaryName = QFile::encodeName(temporary);

    int code = 0;
    ZipHandle archive(zip_open(temporaryName.constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        *error = temporary + QStringLiteral(": ") + openError(code);
        return false;
    }
    const QString top = source.fileName();
    QString reason;
    if (zip_dir_add(archive.get(), top.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        reason = QString::fromUtf8(zip_strerror(archive.get()));
    else
        addFolder(archive.get(), source.absoluteFilePath(), top + u'/', &reason);
    if (!reason.isEmpty()) {
        *error = reason;
        return false; // discarded: nothing was written
    }
    if (zip_close(archive.get()) < 0) {
        *error = temporary + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive.get()));
        QFile::remove(temporary);
        return false;
    }
    archive.release();

    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        *error = destination + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace mirvo::platform
