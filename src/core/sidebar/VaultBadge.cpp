/*
 * Works out which sync service holds a vault and turns that into a badge with a label and a
 * symbol. detect first judges the path text through serviceByPath: a gvfs mount, then the first
 * folder below home. Only when that gives nothing does it look at the mount type and then for a
 * Syncthing marker. The manual sharing flag changes the kind of the badge but not the service
 * found.
 */
#include "core/sidebar/VaultBadge.h"

#include "core/config/VaultConfig.h"
#include "platform/files/Mounts.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {

struct ClientFolder
{
    const char *folder; // as the client names it in the home folder
    const char *service;
};

// Default folders of the desktop sync clients. A client that keeps several accounts adds a number,
// a blank or a dash and the account ("Nextcloud2", "Dropbox (Firma)", "Nextcloud - anna@host").
constexpr ClientFolder kClientFolders[] = {
    { "Nextcloud", "Nextcloud" },
    { "ownCloud", "ownCloud" },
    { "Dropbox", "Dropbox" },
    { "pCloudDrive", "pCloud" },
    { "MEGAsync", "MEGA" },
    { "MEGA", "MEGA" },
    { "Seafile", "Seafile" },
    { "OneDrive", "OneDrive" },
    { "Google Drive", "Google Drive" },
    { "GoogleDrive", "Google Drive" },
    { "Sync", "Syncthing" },
};

bool namesClientFolder(const QString &component, const QString &folder)
{
    if (component == folder)
        return true;
    if (!component.startsWith(folder) || component.size() == folder.size())
        return false;
    // The character after the name decides: "Nextcloud2" goes on with a digit and matches, while
    // "Syncthing" against "Sync" goes on with "t" and does not. The size check above keeps this
    // index in range.
    const QChar next = component.at(folder.size());
    return next == u' ' || next == u'-' || next == u'(' || next.isDigit();
}

// GNOME's online accounts mount Google Drive and OneDrive through gvfs, under
// /run/user/<uid>/gvfs/<backend>:host=….
std::optional<QString> gvfsService(const QString &path)
{
    const qsizetype at = path.indexOf(QStringLiteral("/gvfs/"));
    if (at < 0)
        return std::nullopt;
    // Skips the six characters of "/gvfs/" and keeps the text up to the next slash:
    // "/run/user/1000/gvfs/onedrive:host=x/Notes" gives "onedrive:host=x".
    const QString mount = path.mid(at + 6).section(u'/', 0, 0);
    if (mount.startsWith(QStringLiteral("google-drive:")))
        return QStringLiteral("Google Drive");
    if (mount.startsWith(QStringLiteral("onedrive:")))
        return QStringLiteral("OneDrive");
    if (mount.startsWith(QStringLiteral("dav:")) || mount.startsWith(QStringLiteral("davs:")))
        return QStringLiteral("WebDAV");
    // Other gvfs backends name no service here, and serviceByPath goes on with the home folder
    // check.
    return std::nullopt;
}

// Syncthing marks the top of every shared folder with a ".stfolder" entry.
bool insideSyncthingFolder(const QString &path)
{
    // Starts at the folder itself and climbs, so a vault deep inside a shared folder is found too.
    // The walk ends when there is no parent to go to, or after 64 levels.
    QDir dir(path);
    for (int depth = 0; depth < 64; ++depth) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral(".stfolder"))))
            return true;
        if (!dir.cdUp())
            return false;
    }
    return false;
}

} // namespace

std::optional<QString> VaultBadge::serviceByPath(const QString &path, const QString &home)
{
    // Resolves ".." and doubled slashes in the text alone; symbolic links are not followed, so a
    // link is judged by its own path.
    const QString clean = QDir::cleanPath(path);
    if (auto gvfs = gvfsService(clean))
        return gvfs;
    const QString homeClean = QDir::cleanPath(home);
    // The added slash keeps "/home/me2" from passing as part of "/home/me", and home itself gives
    // no service. An empty home has to be turned away first, or every absolute path would count as
    // inside it.
    if (homeClean.isEmpty() || !clean.startsWith(homeClean + u'/'))
        return std::nullopt;
    // Only the component directly below home counts: "/home/me/Dropbox/Notes" gives "Dropbox", but
    // "/home/me/Work/Dropbox" gives "Work" and matches nothing.
    const QString first = clean.mid(homeClean.size() + 1).section(u'/', 0, 0);
    for (const ClientFolder &c : kClientFolders) {
        if (namesClientFolder(first, QString::fromUtf8(c.folder)))
            return QString::fromUtf8(c.service);
    }
    return std::nullopt;
}

VaultBadge VaultBadge::detect(const QString &path, bool manualShared)
{
    const QString expanded = expandTilde(path);
    std::optional<QString> service = serviceByPath(expanded, platform::Paths::home());
    if (!service) {
        // A look at the file system only for folders no name gave away.
        if (platform::Mounts::typeOf(expanded) == QStringLiteral("fuse.rclone"))
            service = QStringLiteral("rclone");
        else if (insideSyncthingFolder(expanded))
            service = QStringLiteral("Syncthing");
    }
    VaultBadge badge;
    badge.service = service;
    // The flag outranks a found service, which still shows in the label: a shared vault in
    // Nextcloud reads "Geteilt · Nextcloud".
    if (manualShared)
        badge.kind = Kind::shared;
    else
        badge.kind = service ? Kind::cloud : Kind::local;
    return badge;
}

QString VaultBadge::label() const
{
    static const QString dot = QStringLiteral(" · ");
    switch (kind) {
    case Kind::local:
        return QStringLiteral("Privat");
    case Kind::cloud:
        // detect sets this kind only together with a service, so the short form is for a badge
        // filled in some other way.
        return service ? QStringLiteral("Cloud") + dot + *service : QStringLiteral("Cloud");
    case Kind::shared:
        return service ? QStringLiteral("Geteilt") + dot + *service : QStringLiteral("Geteilt");
    }
    return {};
}

QString VaultBadge::symbol() const
{
    switch (kind) {
    case Kind::local:
        return QStringLiteral("lock.fill");
    case Kind::cloud:
        return QStringLiteral("icloud.fill");
    case Kind::shared:
        return QStringLiteral("person.2.fill");
    }
    // Reached only by a kind the switch does not name; without a default label, compilers can warn
    // when a new kind is left out.
    return {};
}

} // namespace mirvo
