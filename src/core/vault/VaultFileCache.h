#pragma once

#include "core/vault/NoteEntry.h"
#include "core/vault/VaultIndex.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace mirvo {

// The process-wide cache of what each note of a vault contributed, one per vault root. Every build,
// update and snapshot of a process runs one at a time (the callers keep them on one queue or
// thread); the cache itself only guards its table of roots.
class VaultFileCache
{
public:
    VaultFileCache() = delete;

    using Entry = NoteEntry;

    struct Snapshot
    {
        std::optional<VaultIndex> index;
        // Each note's path and its place in the index's entries. The keys are views of the
        // entries' own paths, so the map holds no text of its own; it must be rebuilt, or the key
        // put in anew, before the entry whose path a key views is let go.
        QHash<QStringView, qsizetype> positions;
        // Each folder's notes (by the folder's path in file-system bytes) as places in the
        // entries, in the order the last full build listed them: a folder lists in the same order
        // until it changes, so the next build finds most notes here without making their paths.
        // A hint only, each place checked against the entry's path; emptied when places move.
        QHash<QByteArray, QList<qsizetype>> folderNotes;
        // The watch whose changes the last build took (VaultWatcher::takeChanges), 0 for none:
        // the next build may trust the same watch's changes since then.
        quint64 watch = 0;
        // The notes that had further hard links when last looked at, relative to the root.
        QSet<QString> otherNames;
    };

    // The cached state of the root; empty with no index before its first build.
    static Snapshot snapshot(const QString &root);
    // Replaces the root's cache.
    static void store(const QString &root, Snapshot cache);
    // Moves the root's cache out, leaving it empty until it is stored again, so that a build can
    // change it in place without copying every entry.
    static Snapshot take(const QString &root);

    // The key of a root: "." and ".." resolved, links not.
    static QString standardized(const QString &path);

    // Tests start from an empty cache.
    static void clearForTesting();
};

} // namespace mirvo
