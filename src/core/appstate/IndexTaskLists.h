#pragma once

#include "core/appstate/TaskStore.h"
#include "core/appstate/TrackedTasks.h"
#include "core/vault/NoteEntry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace mirvo {

// The places of the tasks each task list of an index build holds, every list in the order of the
// entries and, within a note, of its tasks. Tasks are sorted into the lists by their single fields,
// never built whole.
struct IndexTaskLists
{
    using Ref = TaskStore::Ref;

    QList<Ref> all; // without task lines that only repeat a listed task note
    QList<Ref> open;
    QList<Ref> inbox;
    QList<Ref> today;
    QList<Ref> overdue;
    TrackedTasks::Refs tracked; // event identifier -> the last task carrying it
    QSet<QString> taskNotes; // the names of the task notes among the entries

    // Every task of the entries sorted into the lists. `today` is "yyyy-MM-dd".
    static IndexTaskLists of(const QList<NoteEntryPtr> &entries, const QString &today);
    // The lists of `last`, built over `lastEntries` against the same day, carried over to `entries`,
    // which hold the same notes at the same places and differ in their tasks only at the places
    // `changed` (ascending): only the tasks at those places are sorted again, the others keep their
    // places in the lists. None when a change reaches the tasks of other notes (a task note's name
    // came or went, which decides whether task lines elsewhere repeat it).
    static std::optional<IndexTaskLists> patched(const IndexTaskLists &last,
        const QList<NoteEntryPtr> &lastEntries, const QList<NoteEntryPtr> &entries,
        const QList<qsizetype> &changed, const QString &today);

    // The name a task note is listed under: its file name without the extension.
    static QString taskNoteName(const QString &file);
    // Whether a task line with this title only links to one of the task notes: its title is that
    // link and nothing else.
    static bool repeatsATaskNote(const QString &title, const QSet<QString> &taskNotes);
};

} // namespace mirvo
