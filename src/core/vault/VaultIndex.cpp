/*
 * Flattens the shared note entries into plain lists and compares two indexes; every entry pointer
 * is followed unchecked, so none may be null.
 */
#include "core/vault/VaultIndex.h"

namespace mirvo {

QList<NoteMeta> VaultIndex::notes() const
{
    QList<NoteMeta> out;
    out.reserve(entries.size());
    for (const NoteEntryPtr &e : entries)
        out.append(e->note);
    return out;
}

qsizetype VaultIndex::taskCount() const
{
    qsizetype n = 0;
    for (const NoteEntryPtr &e : entries)
        n += e->tasks.size();
    return n;
}

QList<VaultTask> VaultIndex::tasks() const
{
    QList<VaultTask> out;
    // A first pass over the entries sums the sizes, so the appends need not regrow the list.
    out.reserve(taskCount());
    for (const NoteEntryPtr &e : entries)
        e->tasks.appendTo(out);
    return out;
}

bool VaultIndex::operator==(const VaultIndex &other) const
{
    if (entries.size() != other.entries.size())
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An entry both indexes share is the same pointer, which spares comparing its contents;
        // equal notes in another order still differ.
        if (entries.at(i) != other.entries.at(i) && *entries.at(i) != *other.entries.at(i))
            return false;
    }
    return eventNotes == other.eventNotes && mentions == other.mentions && hashtags == other.hashtags
        && tagFiles == other.tagFiles;
}

} // namespace mirvo
