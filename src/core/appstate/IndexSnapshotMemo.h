#pragma once

#include "core/appstate/IndexSnapshot.h"
#include "core/appstate/IndexTaskLists.h"
#include "core/vault/NoteEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirvo {

// What the last snapshot of one index queue was built from. The next build compares its note
// entries with these, mostly by identity, and takes over each published list that the change
// cannot have touched: an unchanged list is then the same shared list, which the main thread
// compares in constant time.
struct IndexSnapshotMemo
{
    QStringList roots;
    QString today;
    QList<NoteEntryPtr> entries; // of all vaults, in list order
    // The notes are always whole here, patched in place: after the first patch the list is this
    // memo's own, apart from the one the readers hold.
    IndexSnapshot snapshot;
    IndexTaskLists lists; // the places behind the snapshot's task lists
    QList<qsizetype> byName; // for each note of snapshot.notes, its place in `entries`
    QList<qsizetype> placeOf; // for each entry, its place in snapshot.notes
    bool valid = false;
};

} // namespace mirvo
