/*
 * Chooses the path of a per-user folder and makes or checks that folder. Choosing only looks at
 * the environment and the runtime folder and creates nothing, so the path has to go through
 * prepare() before it is used. Failures come back as text, from errno or a translated message.
 */
#include "ui/support/PrivateFolder.h"

#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo {

namespace {

QString absoluteVariable(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isRelativePath(value) ? QString() : value;
}

} // namespace

QString PrivateFolder::inRuntimeFolder(const QString &name, const QString &fallbackName)
{
    const QString runtime = absoluteVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + u'/' + name;
    const QString cache = absoluteVariable("XDG_CACHE_HOME");
    return (cache.isEmpty() ? platform::Paths::home() + QStringLiteral("/.cache") : cache) + u'/'
        + fallbackName;
}

bool PrivateFolder::prepare(const QString &dir, QString *error)
{
    QDir().mkpath(QFileInfo(dir).absolutePath());
    const QByteArray native = QFile::encodeName(dir);
    // A folder that exists already is no failure here; it passes the same checks below as one just
    // made.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = systemError(dir);
        return false;
    }
    struct stat st
    {
    };
    // lstat looks at the link itself, so a link to a folder of this user is still refused below.
    if (::lstat(native.constData(), &st) != 0) {
        *error = systemError(dir);
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *error = L("%@: not a folder of its own", dir);
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *error = L("%@: belongs to another user", dir);
        return false;
    }
    // The mask includes setuid, setgid and sticky bits: 02700 is also reset to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        *error = systemError(dir);
        return false;
    }
    return true;
}

QString PrivateFolder::systemError(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace mirvo
