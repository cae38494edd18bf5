#pragma once

#include "core/tasks/NoteTasks.h"
#include "core/vault/NoteMarks.h"
#include "core/vault/NoteMeta.h"

#include <memory>

namespace mirvo {

// What one note contributes to its vault's index. Built once by one worker and never changed
// after: an index and every result published from it share the same entry, and an update swaps
// in a new entry for the note instead of touching the old one.
struct NoteEntry
{
    qint64 modified = NoteMeta::kUnknownTime; // nanoseconds; the date the entry was read with
    NoteMeta note;
    NoteTasks tasks; // in the note's own order
    // The keys of its event-note markers; "@tag" and "#tag" with their occurrences. A note carries
    // few tags, and lists cost a fraction of a hash table, which matters once per note.
    NoteMarks marks;

    bool operator==(const NoteEntry &) const = default;
};

using NoteEntryPtr = std::shared_ptr<const NoteEntry>;

} // namespace mirvo
