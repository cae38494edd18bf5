#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/appstate/TrackedTasks.h"
#include "core/tasks/VaultTask.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/Vault.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace mirvo {

struct IndexSnapshotMemo;

struct TagCount
{
    QString tag; // with its "@" or "#"
    int count = 0;
    bool operator==(const TagCount &) const = default;
};

// The result of one index run over all vaults, carried from the index queue to the main thread.
struct IndexSnapshot
{
    QHash<QString, QString> eventNotes; // event key -> note; the first vault in list order wins
    // The task lists hold places in the build's note entries, all over this store.
    std::shared_ptr<const TaskStore> taskStore;
    TaskRefList tasks; // without task lines that only repeat a listed task note
    QList<NoteMeta> notes; // sorted by name; empty when `notePatch` is set
    // Set when the notes stand in the order of the snapshot before from the same queue: the notes
    // that changed, each with its place in that order (none: the same notes). A reader that holds
    // the notes before replaces these in place, so a saved note costs what the note costs, not
    // a copy of every note.
    std::optional<QList<std::pair<qsizetype, NoteMeta>>> notePatch;
    // Each note's path with its first place in the notes (a patch keeps every path at its place).
    QHash<QString, qsizetype> notePlaces;
    QHash<QString, QString> emojis; // note -> its frontmatter emoji
    QSet<QString> muted; // notes whose tasks are switched off
    QHash<QString, QSet<QString>> tagFiles;
    QList<TagCount> mentionTags;
    QList<TagCount> hashTags;
    TrackedTasks tracked; // event identifier -> the (last) task carrying it
    TaskRefList today;
    TaskRefList overdue;
    TaskRefList inbox;
    TaskRefList open;
    // The tasks of each note whose tasks differ from those of the previous build of the same queue
    // (a note that is gone: no tasks); none when there is no comparable previous build, and any
    // note's tasks may have changed. Readers that look at tasks look at these only.
    std::optional<QHash<QString, QList<VaultTask>>> changedTasks;

    // Builds the snapshot of the vaults, in list order. With changed files, each vault re-reads
    // only those below its root and reuses its cached index otherwise; without, every vault is
    // indexed fully. `today` is "yyyy-MM-dd". Runs on the index queue: it reads no state but the
    // memo of the queue's previous build, when given, whose untouched lists it takes over.
    static IndexSnapshot build(const QList<Vault> &roots, const QString &today,
        const std::optional<QSet<QString>> &changedFiles, IndexSnapshotMemo *memo = nullptr);

    // The notes of this snapshot, given those of the snapshot before it from the same queue.
    QList<NoteMeta> notesOver(const QList<NoteMeta> &before) const;

    // Drops a task line that only links to a task note which is itself in the list.
    static QList<VaultTask> withoutDuplicatedNoteLinks(const QList<VaultTask> &tasks);
    // By count descending, equal counts by tag.
    static QList<TagCount> sortedTags(const QHash<QString, int> &counts);
};

} // namespace mirvo
