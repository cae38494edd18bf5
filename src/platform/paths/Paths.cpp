/*
 * Works out where configuration, state, logs, models, calendars and documents live, and where
 * helper executables are found. configHome(), dataHome() and stateHome() put fromEnv() over a
 * default below home(), and further paths are built on them. Nothing is cached or created here, so
 * a changed variable affects later calls and a returned folder may not exist yet.
 */
#include "platform/paths/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mirvo::platform {

QString Paths::home()
{
    const QString h = qEnvironmentVariable("HOME");
    return h.isEmpty() ? QDir::homePath() : h;
}

QString Paths::fromEnv(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    // The XDG rules ignore relative values.
    return (v.isEmpty() || QDir::isRelativePath(v)) ? fallback : v;
}

QString Paths::configHome()
{
    return fromEnv("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
}

QString Paths::configDir()
{
    QString dir = qEnvironmentVariable("MIRVO_CONFIG_DIR");
    // Without the variable this stays below the home folder whatever XDG_CONFIG_HOME says, unlike
    // defaultsFile().
    if (dir.isEmpty())
        return home() + QStringLiteral("/.config/mirvo");
    // A relative value counts from the working directory at the time of the call: `cfg` in /tmp
    // becomes /tmp/cfg.
    if (QDir::isRelativePath(dir))
        dir = QDir::currentPath() + u'/' + dir;
    // Strips every trailing slash, so /a// becomes /a; the size check keeps a lone / from becoming
    // empty.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString Paths::dataHome()
{
    return fromEnv("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
}

QString Paths::stateHome()
{
    return fromEnv("XDG_STATE_HOME", home() + QStringLiteral("/.local/state"));
}

QString Paths::defaultsFile()
{
    return configHome() + QStringLiteral("/mirvo/defaults.ini");
}

QString Paths::legacyDefaultsFile(const QString &folder)
{
    return home() + QStringLiteral("/.config/") + folder + QStringLiteral("/defaults.ini");
}

QString Paths::stateDir()
{
    return stateHome() + QStringLiteral("/mirvo");
}

QString Paths::logsDir()
{
    return stateDir() + QStringLiteral("/logs");
}

QString Paths::modelsDir()
{
    return dataHome() + QStringLiteral("/mirvo/models");
}

QString Paths::documentsDir()
{
    // Qt reads the desktop's user-dirs file and falls back to ~/Documents.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? home() + QStringLiteral("/Documents") : folder;
}

QString Paths::calendarRoot()
{
    const QString dir = qEnvironmentVariable("MIRVO_CALENDAR_DIR");
    if (!dir.isEmpty())
        return QDir(dir).absolutePath();
    return dataHome() + QStringLiteral("/mirvo/calendars");
}

QString Paths::findHelper(const QString &name)
{
    // applicationDirPath() needs the application object; before it exists only the PATH search
    // below is used.
    if (QCoreApplication::instance()) {
        // For a program in /opt/m/bin this gives /opt/m/libexec/mirvo/ plus the name, once
        // cleanPath has folded the `..` away.
        const QString libexec = QDir::cleanPath(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../libexec/mirvo/") + name);
        const QFileInfo info(libexec);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    // Reached also when the file beside the program is absent or not executable; the result is
    // empty if PATH has none either.
    return QStandardPaths::findExecutable(name);
}

} // namespace mirvo::platform
