#pragma once

#include <QString>

namespace mirvo {

// The place of one vault folder with every symbolic link followed, and whether a path leads to a
// place inside it. A note whose link leads out of its vault is never read, listed, counted or
// written by an assistant, while a link from one place in the vault to another is fine.
class VaultBoundary
{
public:
    explicit VaultBoundary(const QString &root);

    // The vault folder, cleaned, every symbolic link followed.
    const QString &root() const { return m_root; }

    // The absolute path, cleaned of "." and "..", with every symbolic link followed as the system
    // would follow it on opening the path, a link at the end that leads to nothing included: such a
    // link is where a write would create its file. The part that does not exist is kept as written;
    // links that go round in a circle lead nowhere, and the cleaned path is given back.
    static QString followed(const QString &path);

    // Whether a path that followed() gave back is the vault folder or lies below it.
    bool holdsFollowed(const QString &followedPath) const;
    // Whether the path, links followed, is the vault folder or lies below it.
    bool holds(const QString &path) const { return holdsFollowed(followed(path)); }
    // The same for a path that a walk of the vault folder found: the walk enters no linked folder,
    // so only a link at the path's end can lead elsewhere, and only that one is followed.
    bool holdsListed(const QString &path) const;

private:
    QString m_root;
};

} // namespace mirvo
