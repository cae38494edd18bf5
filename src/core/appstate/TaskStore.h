#pragma once

#include "core/tasks/VaultTask.h"
#include "core/vault/NoteEntry.h"

#include <QList>

#include <cstdint>
#include <memory>

namespace mirvo {

// The note entries one index build published its task lists over. The lists hold places in these
// entries, not tasks: a task value is several hundred bytes and a vault holds tens of thousands of
// tasks in several lists, while a place is eight bytes and the entries are shared with the index.
class TaskStore
{
public:
    // A task of the store: the note's place in the entries and the task's place in that note.
    struct Ref
    {
        std::uint32_t entry = 0;
        std::uint32_t task = 0;
        bool operator==(const Ref &) const = default;
    };

    // A store of its own tasks: the given entries, unlike those of any other store so far.
    explicit TaskStore(QList<NoteEntryPtr> entries);
    // The given entries, which hold at each place the same tasks as `same` does: the lists of
    // both compare equal in constant time.
    TaskStore(QList<NoteEntryPtr> entries, const TaskStore &same);
    // A store of the tasks, one note entry for each run of tasks of one file, for lists built by
    // hand.
    static std::shared_ptr<const TaskStore> of(const QList<VaultTask> &tasks, QList<Ref> *refs);

    const QList<NoteEntryPtr> &entries() const { return m_entries; }
    // Built on each call; its texts share the note's buffer.
    VaultTask task(Ref ref) const { return m_entries.at(ref.entry)->tasks.at(ref.task); }
    // Whether the task at `ref` here is the one at `otherRef` in `other`: the same entry and
    // place, else an equal value.
    bool sameTask(Ref ref, const TaskStore &other, Ref otherRef) const;
    // Stores whose entries hold equal tasks at every place share a generation.
    std::uint64_t generation() const { return m_generation; }

private:
    QList<NoteEntryPtr> m_entries;
    std::uint64_t m_generation = 0;
};

} // namespace mirvo
