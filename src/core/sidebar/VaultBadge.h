#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// Where a vault folder lives: a plain local folder, a folder a sync client keeps in the cloud, or
// one shared with other people, and which service holds it. The user's own "shared" marking
// always wins. On Linux the sync clients are recognised by the folders they create in the home
// folder, by GNOME's online-account mounts, by an rclone mount and by Syncthing's folder marker.
struct VaultBadge
{
    enum class Kind { local, cloud, shared };

    Kind kind = Kind::local;
    std::optional<QString> service;

    // `path` as configured ("~" allowed).
    static VaultBadge detect(const QString &path, bool manualShared);
    // The service of an absolute path by its name alone (no file-system look-up); `home` is the
    // user's home folder.
    static std::optional<QString> serviceByPath(const QString &path, const QString &home);

    // "Privat", "Cloud · Dropbox", "Geteilt" …: German words of the program, never translated.
    QString label() const;
    // The symbol shown for a vault that has no icon of its own.
    QString symbol() const;

    bool operator==(const VaultBadge &) const = default;
};

} // namespace mirvo
