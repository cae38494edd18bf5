#pragma once

#include "core/tasks/NoteTasks.h"
#include "core/vault/NoteMeta.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace mirvo {

// What one note contributes to its vault's index. Built once by one worker and never changed
// after: an index and every result published from it share the same entry, and an update swaps
// in a new entry for the note instead of touching the old one.
struct NoteEntry
{
    using TagCounts = QList<std::pair<QString, int>>;

    qint64 modified = NoteMeta::kUnknownTime; // nanoseconds; the date the entry was read with
    NoteMeta note;
    NoteTasks tasks; // in the note's own order
    QStringList linkedEventKeys; // sorted, each once

    // "@tag" and "#tag" with their occurrences (at least 1), sorted by tag. A note carries few
    // tags, and a list costs a fraction of a hash table, which matters once per note.
    TagCounts mentions;
    TagCounts hashtags;

    bool operator==(const NoteEntry &) const = default;
};

using NoteEntryPtr = std::shared_ptr<const NoteEntry>;

} // namespace mirvo
