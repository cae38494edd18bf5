/*
 * Locates a shared module relative to the running executable's real file and resolves one C
 * function in it. Callers get the file from path(), which builds on programFolder(), and hand it
 * to load().
 */
#include "platform/paths/ProgramModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace mirvo::platform {

QString ProgramModule::programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long target off silently, so a completely filled buffer counts as failure.
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return {};
    return QFileInfo(QString::fromLocal8Bit(buffer, n)).absolutePath();
}

QString ProgramModule::path(const QString &name, const QString &installedFolder)
{
    const QString folder = programFolder();
    // With the program in /opt/m/bin, `../lib/mirvo` gives /opt/m/lib/mirvo/<name>.
    const QString installed = QDir::cleanPath(folder + u'/' + installedFolder + u'/' + name);
    if (QFileInfo::exists(installed))
        return installed;
    const QString beside = folder + u'/' + name;
    if (QFileInfo::exists(beside))
        return beside;
    return installed;
}

void *ProgramModule::load(const QString &path, const char *entry, QString *error)
{
    // Never unloaded: the module's code runs until the process ends.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    void *function = handle ? ::dlsym(handle, entry) : nullptr;
    // Read straight away: dlerror describes the latest failure, whether of dlopen or dlsym.
    if (!function && error)
        *error = QString::fromLocal8Bit(::dlerror());
    return function;
}

} // namespace mirvo::platform
