#include "core/appstate/IndexSnapshot.h"

#include "core/appstate/IndexSnapshotMemo.h"
#include "core/appstate/IndexTaskLists.h"
#include "core/appstate/NoteFile.h"
#include "core/perf/PerfSpan.h"
#include "core/text/Text.h"
#include "core/vault/VaultFileCache.h"

#include <QCollator>

#include <algorithm>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

namespace mirvo {

namespace {
VaultIndex indexOf(const Vault &vault, const std::optional<QSet<QString>> &changedFiles)
{
    if (!changedFiles)
        return vault.buildIndex();
    const QString prefix = VaultFileCache::standardized(vault.root()) + u'/';
    QSet<QString> mine;
    for (const QString &file : *changedFiles) {
        if (NoteFile::standardized(file).startsWith(prefix))
            mine.insert(file);
    }
    if (!mine.isEmpty()) {
        if (auto patched = vault.buildIndex(mine))
            return std::move(*patched);
        return vault.buildIndex();
    }
    if (auto cached = VaultFileCache::snapshot(vault.root()).index)
        return std::move(*cached);
    return vault.buildIndex();
}
} // namespace

namespace {

// What differs between the entries of this build and those of the memo, judged per list.
struct Unchanged
{
    bool comparable = false; // the memo is of the same vaults with as many notes
    bool tasks = false; // every note's tasks (and the day they were sorted against)
    bool names = false; // the notes and their names, in order: the order by name holds
    bool notes = false; // every note's NoteMeta
    bool marks = false; // every note's emoji and task switch
    bool aligned = false; // every note at the same place as before
    QHash<QString, QList<VaultTask>> changedTasks; // the notes whose tasks differ, with their tasks
    // When aligned: the places whose tasks differ, and those whose NoteMeta does, ascending.
    QList<qsizetype> tasksChangedAt;
    QList<qsizetype> notesChangedAt;
};

Unchanged compare(const QList<NoteEntryPtr> &entries, const QStringList &roots, const QString &today,
    const IndexSnapshotMemo *memo)
{
    Unchanged u;
    if (!memo || !memo->valid || memo->roots != roots || memo->entries.size() != entries.size())
        return u;
    u = Unchanged { true, memo->today == today, true, true, true, true, {}, {}, {} };
    // Where the notes stand in another order (one renamed, say), each is matched by its path.
    QHash<QString, const NoteEntry *> displaced;
    QList<const NoteEntry *> arrived;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const NoteEntry &a = *entries.at(i);
        const NoteEntry &b = *memo->entries.at(i);
        if (&a == &b)
            continue;
        const bool sameTasks = a.tasks == b.tasks;
        const bool sameNote = a.note == b.note;
        if (a.note.url != b.note.url) {
            displaced.insert(b.note.url, &b);
            arrived.append(&a);
            u.aligned = false;
        } else if (!sameTasks) {
            u.changedTasks.insert(a.note.url, a.tasks.toList());
            u.tasksChangedAt.append(i);
        }
        if (!sameNote)
            u.notesChangedAt.append(i);
        u.tasks = u.tasks && sameTasks;
        u.names = u.names && a.note.url == b.note.url && a.note.name == b.note.name;
        u.notes = u.notes && sameNote;
        u.marks = u.marks && a.note.url == b.note.url && a.note.emoji == b.note.emoji
            && a.note.tasksEnabled == b.note.tasksEnabled;
    }
    for (const NoteEntry *a : std::as_const(arrived)) {
        const NoteEntry *b = displaced.take(a->note.url);
        if (!b || b->tasks != a->tasks)
            u.changedTasks.insert(a->note.url, a->tasks.toList());
    }
    // Gone from this build: no tasks now.
    for (auto it = displaced.cbegin(); it != displaced.cend(); ++it)
        u.changedTasks.insert(it.key(), {});
    return u;
}

// The places of the notes sorted by name, case-insensitively; equal names keep their order. A
// large vault's names are sorted in runs on threads of their own, each with its own collator, and
// the runs merged: the order is the one a single sort gives, and the memory the same.
QList<qsizetype> orderByName(const QList<NoteEntryPtr> &entries)
{
    PerfSpan span("indexNameOrder");
    const auto byName = [&entries](const QCollator &collator) {
        return [&entries, &collator](qsizetype a, qsizetype b) {
            return collator.compare(entries.at(a)->note.name, entries.at(b)->note.name) < 0;
        };
    };
    const auto collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    };
    const qsizetype n = entries.size();
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    qsizetype *const at = order.data();
    constexpr qsizetype kNamesPerRun = 4000;
    const qsizetype runs = std::clamp<qsizetype>(n / kNamesPerRun, 1, 4);
    const qsizetype share = (n + runs - 1) / runs;
    const auto sortRun = [&](qsizetype from, qsizetype to) {
        const QCollator c = collator();
        std::stable_sort(at + from, at + to, byName(c));
    };
    std::vector<std::thread> helpers;
    for (qsizetype r = 1; r < runs; ++r)
        helpers.emplace_back(sortRun, std::min(n, r * share), std::min(n, (r + 1) * share));
    sortRun(0, std::min(n, share));
    for (std::thread &h : helpers)
        h.join();
    const QCollator c = collator();
    for (qsizetype r = 1; r < runs; ++r)
        std::inplace_merge(at, at + std::min(n, r * share), at + std::min(n, (r + 1) * share), byName(c));
    return order;
}

// A task line that only links to a task note which is itself listed.
bool repeatsATaskNote(const VaultTask &task, const QSet<QString> &taskNotes)
{
    return task.source == VaultTask::Source::line && IndexTaskLists::repeatsATaskNote(task.title, taskNotes);
}

void publish(const IndexTaskLists &lists, const std::shared_ptr<const TaskStore> &store, IndexSnapshot &s)
{
    s.tasks = TaskRefList(store, lists.all);
    s.tracked = TrackedTasks(store, lists.tracked);
    s.open = TaskRefList(store, lists.open);
    s.inbox = TaskRefList(store, lists.inbox);
    s.today = TaskRefList(store, lists.today);
    s.overdue = TaskRefList(store, lists.overdue);
}

} // namespace

IndexSnapshot IndexSnapshot::build(const QList<Vault> &roots, const QString &today,
    const std::optional<QSet<QString>> &changedFiles, IndexSnapshotMemo *memo)
{
    IndexSnapshot s;
    PerfSpan span("indexSnapshot");
    QList<VaultIndex> indexes;
    indexes.reserve(roots.size());
    QStringList rootPaths;
    qsizetype noteCount = 0;
    for (const Vault &vault : roots) {
        indexes.append(indexOf(vault, changedFiles));
        rootPaths.append(vault.root());
        noteCount += indexes.last().entries.size();
    }
    QList<NoteEntryPtr> entries;
    if (indexes.size() == 1) {
        // One vault, the usual case: its tables are published as they are, shared with the cache,
        // so that a table an update left alone stays the very same table.
        const VaultIndex &index = indexes.front();
        entries = index.entries;
        s.eventNotes = index.eventNotes;
        s.tagFiles = index.tagFiles;
        s.mentionTags = sortedTags(index.mentions);
        s.hashTags = sortedTags(index.hashtags);
    } else {
        entries.reserve(noteCount);
        QHash<QString, int> mentions;
        QHash<QString, int> hashtags;
        for (const VaultIndex &index : std::as_const(indexes)) {
            entries.append(index.entries);
            for (auto it = index.eventNotes.cbegin(); it != index.eventNotes.cend(); ++it) {
                if (!s.eventNotes.contains(it.key()))
                    s.eventNotes.insert(it.key(), it.value());
            }
            for (auto it = index.mentions.cbegin(); it != index.mentions.cend(); ++it)
                mentions[it.key()] += it.value();
            for (auto it = index.hashtags.cbegin(); it != index.hashtags.cend(); ++it)
                hashtags[it.key()] += it.value();
            for (auto it = index.tagFiles.cbegin(); it != index.tagFiles.cend(); ++it)
                s.tagFiles[it.key()].unite(it.value());
        }
        s.mentionTags = sortedTags(mentions);
        s.hashTags = sortedTags(hashtags);
    }
    indexes.clear();

    const Unchanged same = compare(entries, rootPaths, today, memo);
    const IndexSnapshot *last = same.comparable ? &memo->snapshot : nullptr;
    if (same.comparable)
        s.changedTasks = same.changedTasks;

    // The notes in the order of their names are made beside the task lists: neither needs the
    // other.
    struct ByName
    {
        QList<qsizetype> order;
        QList<qsizetype> placeOf;
        QList<NoteMeta> notes;
        // Each path's place in `notes`; the first note of a path wins.
        QHash<QString, qsizetype> places;
    };
    std::future<ByName> byNameMade;
    if (!same.names)
        byNameMade = std::async(std::launch::async, [&entries] {
            ByName b { orderByName(entries), QList<qsizetype>(entries.size()), {}, {} };
            b.notes.reserve(entries.size());
            b.places.reserve(entries.size());
            for (qsizetype at = 0; at < b.order.size(); ++at) {
                b.placeOf[b.order.at(at)] = at;
                const NoteMeta &note = entries.at(b.order.at(at))->note;
                if (!b.places.contains(note.url))
                    b.places.insert(note.url, at);
                b.notes.append(note);
            }
            return b;
        });

    std::shared_ptr<const TaskStore> &store = s.taskStore;
    if (same.tasks) {
        // The same tasks at every place: the lists of the build before, over this build's entries,
        // so that the entries a change replaced are let go.
        store = std::make_shared<const TaskStore>(entries, *last->taskStore);
        s.tasks = last->tasks.over(store);
        s.tracked = last->tracked.over(store);
        s.today = last->today.over(store);
        s.overdue = last->overdue.over(store);
        s.inbox = last->inbox.over(store);
        s.open = last->open.over(store);
    } else {
        // Only the tasks of the notes that changed are sorted again when every note stands where
        // it stood; the other tasks keep their places in the lists.
        store = std::make_shared<const TaskStore>(entries);
        std::optional<IndexTaskLists> lists;
        if (same.comparable && same.aligned && memo->today == today)
            lists = IndexTaskLists::patched(memo->lists, memo->entries, entries, same.tasksChangedAt, today);
        if (!lists) {
            PerfSpan listsSpan("indexTaskLists");
            lists = IndexTaskLists::of(entries, today);
        }
        publish(*lists, store, s);
        if (memo)
            memo->lists = std::move(*lists);
    }

    QList<qsizetype> byName;
    QList<qsizetype> placeOf;
    if (same.names) {
        byName = memo->byName;
        placeOf = memo->placeOf;
    } else {
        PerfSpan wait("indexNameWait");
        ByName made = byNameMade.get();
        byName = std::move(made.order);
        placeOf = std::move(made.placeOf);
        s.notes = std::move(made.notes);
        s.notePlaces = std::move(made.places);
    }
    // With the notes in the same order, only the changed ones travel, and the memo's list is
    // patched in place.
    const bool patched = same.names;
    if (patched) {
        QList<NoteMeta> &notes = memo->snapshot.notes;
        QList<std::pair<qsizetype, NoteMeta>> patch;
        patch.reserve(same.notesChangedAt.size());
        for (const qsizetype i : std::as_const(same.notesChangedAt)) {
            const qsizetype at = placeOf.at(i);
            patch.append({ at, entries.at(i)->note });
            notes[at] = entries.at(i)->note;
        }
        s.notePatch = std::move(patch);
        s.notePlaces = memo->snapshot.notePlaces;
    }
    if (same.marks) {
        s.emojis = last->emojis;
        s.muted = last->muted;
    } else {
        for (const NoteMeta &note : std::as_const(patched ? memo->snapshot.notes : s.notes)) {
            if (note.emoji)
                s.emojis.insert(note.url, *note.emoji);
            if (!note.tasksEnabled)
                s.muted.insert(note.url);
        }
    }
    // Equal lists are published as the lists already out, so they compare in constant time.
    if (last) {
        if (s.mentionTags == last->mentionTags)
            s.mentionTags = last->mentionTags;
        if (s.hashTags == last->hashTags)
            s.hashTags = last->hashTags;
    }

    if (memo) {
        memo->roots = std::move(rootPaths);
        memo->today = today;
        memo->entries = std::move(entries);
        QList<NoteMeta> notes = patched ? std::move(memo->snapshot.notes) : s.notes;
        memo->snapshot = s;
        memo->snapshot.notes = std::move(notes);
        memo->snapshot.notePatch.reset();
        memo->snapshot.changedTasks.reset();
        memo->byName = std::move(byName);
        memo->placeOf = std::move(placeOf);
        memo->valid = true;
    }
    return s;
}

QList<NoteMeta> IndexSnapshot::notesOver(const QList<NoteMeta> &before) const
{
    if (!notePatch)
        return notes;
    QList<NoteMeta> out = before;
    for (const auto &[at, note] : *notePatch)
        out[at] = note;
    return out;
}

QList<VaultTask> IndexSnapshot::withoutDuplicatedNoteLinks(const QList<VaultTask> &tasks)
{
    QSet<QString> taskNotes;
    for (const VaultTask &t : tasks) {
        if (t.source == VaultTask::Source::frontmatter)
            taskNotes.insert(IndexTaskLists::taskNoteName(t.file));
    }
    if (taskNotes.isEmpty())
        return tasks;
    QList<VaultTask> out;
    out.reserve(tasks.size());
    for (const VaultTask &t : tasks) {
        if (!repeatsATaskNote(t, taskNotes))
            out.append(t);
    }
    return out;
}

QList<TagCount> IndexSnapshot::sortedTags(const QHash<QString, int> &counts)
{
    QList<TagCount> out;
    out.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.append(TagCount { it.key(), it.value() });
    std::sort(out.begin(), out.end(), [](const TagCount &a, const TagCount &b) {
        return a.count != b.count ? a.count > b.count : a.tag < b.tag;
    });
    return out;
}

} // namespace mirvo
