/*
 * Keeps files for sharing in a folder that only the user can enter and hands back their paths.
 * write() calls prepare() each time, so the folder is made or checked, and old files are cleared
 * out, before a new one is written. Failures come back as an empty optional with the reason in
 * *error, which has to point to a string.
 */
#include "ui/notepane/ShareFolder.h"

#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Reads errno, so it has to follow the failed call before another call can overwrite it.
QString systemError(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Checks the folder without following a link at its place.
bool acceptable(const QString &dir, QString *error)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(dir);
    if (::lstat(native.constData(), &st) != 0) {
        *error = systemError(dir);
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *error = L("%@: not a folder of its own", dir);
        return false;
    }
    // An owner can change the mode back at will, so the mode alone would not keep the files
    // private.
    if (st.st_uid != ::getuid()) {
        *error = L("%@: belongs to another user", dir);
        return false;
    }
    // The mask takes in the setuid, setgid and sticky bits: 0755 is brought to 0700, and so is
    // 02700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        *error = systemError(dir);
        return false;
    }
    return true;
}

// Looks only at files directly in the folder and goes by their last modification; subfolders stay.
// A failed removal is ignored, and the next call tries again.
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
    // The XDG rules ignore relative values.
    const auto absolute = [](const char *name) {
        const QString v = qEnvironmentVariable(name);
        // An unset variable reads as empty, which Qt counts as relative, so unset and relative
        // values both lead on to the next choice.
        return QDir::isRelativePath(v) ? QString() : v;
    };
    const QString runtime = absolute("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/mirvo-teilen");
    const QString cache = absolute("XDG_CACHE_HOME");
    return (cache.isEmpty() ? platform::Paths::home() + QStringLiteral("/.cache") : cache)
        + QStringLiteral("/mirvo-teilen");
}

std::optional<QString> ShareFolder::prepare(QString *error)
{
    const QString dir = path();
    // The result is not checked here: if the parent is still missing, mkdir() fails and supplies
    // the reason.
    QDir().mkpath(QFileInfo(dir).absolutePath());
    // Made with its final mode at once, so that it is never open to others for a moment; one
    // that is there already is checked instead.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        *error = systemError(dir);
        return std::nullopt;
    }
    if (!acceptable(dir, error))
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
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure on the way
    // leaves an earlier file of that name untouched. The permissions are narrowed before any data
    // goes in.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly)
        || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return std::nullopt;
    }
    return target;
}

} // namespace mirvo
