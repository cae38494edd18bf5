#pragma once

#include "core/tasks/VaultTask.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/VaultIndex.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace mirvo {

// The process-wide cache of what each note of a vault contributed, one per vault root. Every build,
// update and snapshot of a process runs one at a time (the callers keep them on one queue or
// thread); the cache itself only guards its table of roots.
class VaultFileCache
{
public:
    VaultFileCache() = delete;

    using TagCounts = QList<std::pair<QString, int>>;

    // What one note contributes.
    struct Entry
    {
        qint64 modified = NoteMeta::kUnknownTime; // nanoseconds; the date the entry was read with
        NoteMeta note;
        QList<VaultTask> tasks;
        QSet<QString> linkedEventKeys;
        // "@tag" and "#tag" with their occurrences (at least 1), sorted by tag. A note carries few
        // tags, and a list costs a fraction of a hash table, which matters once per note.
        TagCounts mentions;
        TagCounts hashtags;
    };

    struct Snapshot
    {
        QHash<QString, Entry> entries;
        QStringList order; // the notes in index order
        std::optional<VaultIndex> index;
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
