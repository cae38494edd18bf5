#include "platform/desktop/MediaApps.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/DesktopExec.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace mirvo::platform {

namespace {

MediaApps::LaunchHook &hookSlot()
{
    static MediaApps::LaunchHook hook;
    return hook;
}

QStringList envDirs(const char *name, const QString &fallback)
{
    QStringList dirs;
    const QString value = qEnvironmentVariable(name);
    for (const QString &dir : (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    }
    return dirs;
}

// One place the associations are looked up in, in the order they count: the configuration folders,
// then the applications folders of the data folders, which also hold the desktop entries.
struct Place
{
    QString dir;
    bool holdsEntries = false;
};

QList<Place> places()
{
    QList<Place> list;
    list.append({ Paths::configHome(), false });
    for (const QString &dir : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        list.append({ dir, false });
    list.append({ Paths::dataHome() + QStringLiteral("/applications"), true });
    for (const QString &dir : envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        list.append({ dir + QStringLiteral("/applications"), true });
    return list;
}

// The list files of one place: the desktops' own ("gnome-mimeapps.list") before the common one.
QStringList listFiles(const QString &dir)
{
    QStringList files;
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        files << dir + u'/' + desktop.toLower() + QStringLiteral("-mimeapps.list");
    files << dir + QStringLiteral("/mimeapps.list");
    return files;
}

// The three groups of one mimeapps.list, only the lines of the wanted types.
struct Associations
{
    QStringList defaults;
    QStringList added;
    QStringList removed;
};

Associations readList(const QString &path, const QSet<QString> &types)
{
    Associations found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    QStringList *group = nullptr;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            group = line == u"[Default Applications]" ? &found.defaults
                : line == u"[Added Associations]"     ? &found.added
                : line == u"[Removed Associations]"   ? &found.removed
                                                      : nullptr;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!group || eq <= 0 || !types.contains(line.left(eq).trimmed()))
            continue;
        for (const QString &id : line.mid(eq + 1).split(u';', Qt::SkipEmptyParts)) {
            if (!id.trimmed().isEmpty())
                *group << id.trimmed();
        }
    }
    return found;
}

// The installed entries by desktop file id; the first applications folder that has an id wins,
// also when its entry is hidden, which then hides the id everywhere.
struct Installed
{
    QHash<QString, DesktopEntry> byId;
    QHash<QString, int> placeOf;
};

Installed scan(const QList<Place> &list)
{
    Installed installed;
    for (int p = 0; p < list.size(); ++p) {
        if (!list[p].holdsEntries)
            continue;
        const QDir root(list[p].dir);
        QDirIterator it(
            list[p].dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = root.relativeFilePath(path).replace(u'/', u'-');
            if (installed.byId.contains(id))
                continue;
            if (auto entry = DesktopEntry::read(path, id)) {
                installed.byId.insert(id, *entry);
                installed.placeOf.insert(id, p);
            }
        }
    }
    return installed;
}

// The type and the other names it goes by.
QSet<QString> namesOf(const QString &mimeType)
{
    QSet<QString> names { mimeType };
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid()) {
        names.insert(type.name());
        for (const QString &alias : type.aliases())
            names.insert(alias);
    }
    return names;
}

MediaApps::App appOf(const DesktopEntry &entry)
{
    return { entry.id, entry.name, entry.icon, entry.path };
}

} // namespace

QList<MediaApps::App> MediaApps::forMimeType(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return {};
    const QSet<QString> types = namesOf(mimeType);
    const QList<Place> list = places();
    const Installed installed = scan(list);
    const auto offered = [&installed](const QString &id) {
        const auto it = installed.byId.constFind(id);
        return it != installed.byId.cend() && it->offered();
    };

    // Walk the places in the order they count: a removal holds for the places after it, an
    // addition only where no earlier place removed it.
    QStringList defaults;
    QStringList associated;
    QSet<QString> removed;
    QSet<QString> taken;
    const auto take = [&](const QString &id) {
        if (!removed.contains(id) && offered(id) && !taken.contains(id)) {
            taken.insert(id);
            associated << id;
        }
    };
    for (int p = 0; p < list.size(); ++p) {
        for (const QString &path : listFiles(list[p].dir)) {
            const Associations found = readList(path, types);
            defaults << found.defaults;
            for (const QString &id : found.added)
                take(id);
            removed.unite(QSet<QString>(found.removed.cbegin(), found.removed.cend()));
        }
        if (!list[p].holdsEntries)
            continue;
        QStringList here;
        for (auto it = installed.placeOf.cbegin(); it != installed.placeOf.cend(); ++it) {
            if (it.value() != p)
                continue;
            const QStringList &own = installed.byId[it.key()].mimeTypes;
            if (std::any_of(
                    own.cbegin(), own.cend(), [&types](const QString &t) { return types.contains(t); }))
                here << it.key();
        }
        here.sort();
        for (const QString &id : here)
            take(id);
    }

    // The default: the first named one that can be offered, else what the desktop would open the
    // file with, the first association.
    const auto chosen = std::find_if(defaults.cbegin(), defaults.cend(), offered);
    const QString first = chosen != defaults.cend() ? *chosen : associated.value(0);
    QList<App> apps;
    for (const QString &id : associated) {
        if (id != first)
            apps << appOf(installed.byId[id]);
    }
    std::sort(apps.begin(), apps.end(),
        [](const App &a, const App &b) { return a.name != b.name ? a.name < b.name : a.id < b.id; });
    if (!first.isEmpty())
        apps.prepend(appOf(installed.byId[first]));
    return apps;
}

QString MediaApps::mimeTypeOf(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

bool MediaApps::isAudioVisual(const QString &mimeType)
{
    return mimeType.startsWith(u"audio/") || mimeType.startsWith(u"video/");
}

bool MediaApps::launch(const App &app, const QString &file)
{
    const auto entry = DesktopEntry::read(app.entryPath, app.id);
    if (!entry)
        return false;
    const QString path = QFileInfo(file).absoluteFilePath();
    const auto args = DesktopExec::arguments(entry->exec,
        { path, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), entry->icon, entry->name,
            entry->path });
    if (!args)
        return false;
    if (const LaunchHook &hook = hookSlot())
        return hook(args->first(), args->mid(1));
    // A name is looked up on PATH; a path must be a whole one, not relative to wherever we run.
    QString program = args->first();
    if (!QDir::isAbsolutePath(program))
        program = program.contains(u'/') ? QString() : QStandardPaths::findExecutable(program);
    if (const QFileInfo info(program); program.isEmpty() || !info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(program, args->mid(1), entry->workingDirectory);
}

MediaApps::LaunchHook MediaApps::setLaunchHook(LaunchHook hook)
{
    return std::exchange(hookSlot(), std::move(hook));
}

} // namespace mirvo::platform
