#pragma once

#include "core/tasks/VaultTask.h"
#include "core/vault/NoteEntry.h"
#include "core/vault/NoteMeta.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace mirvo {

// Everything the program knows about a vault's contents. Paths are absolute file paths.
struct VaultIndex
{
    // Every note found, in index order, unreadable, archived and opted-out ones included, each
    // with its tasks. The entries are shared with the cache and earlier results and never change.
    QList<NoteEntryPtr> entries;
    // Each event key of an event-note marker and the one note that owns it.
    QHash<QString, QString> eventNotes;
    // "@tag" and "#tag" with their counts summed over the notes that contribute tags.
    QHash<QString, int> mentions;
    QHash<QString, int> hashtags;
    // Each tag with the notes that carry it; never an empty set.
    QHash<QString, QSet<QString>> tagFiles;

    // The notes in index order.
    QList<NoteMeta> notes() const;
    // All tasks, note by note in index order, within a note in its own order.
    QList<VaultTask> tasks() const;
    qsizetype taskCount() const;

    // Compares the entries by their contents, not by identity.
    bool operator==(const VaultIndex &other) const;
};

} // namespace mirvo
