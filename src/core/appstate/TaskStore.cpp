/*
 * Holds the note entries that task refs point into, a ref being an entry's index and a task's
 * index inside it. The generation number marks stores whose places hold the same tasks, which lets
 * lists be compared without reading them.
 */
#include "core/appstate/TaskStore.h"

#include <atomic>

namespace mirvo {

namespace {
std::uint64_t nextGeneration()
{
    // Stores are made on the index queue and, in tests, on the main thread.
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}
} // namespace

TaskStore::TaskStore(QList<NoteEntryPtr> entries)
    : m_entries(std::move(entries))
    , m_generation(nextGeneration())
{ }

// Takes over the generation, so the entries must hold equal tasks at every place; TaskRefList's
// comparison relies on it without looking.
TaskStore::TaskStore(QList<NoteEntryPtr> entries, const TaskStore &same)
    : m_entries(std::move(entries))
    , m_generation(same.m_generation)
{ }

std::shared_ptr<const TaskStore> TaskStore::of(const QList<VaultTask> &tasks, QList<Ref> *refs)
{
    QList<NoteEntryPtr> entries;
    qsizetype first = 0;
    // Each run of neighbours from one file becomes an entry. Files A, A, B, A give the refs (0,0),
    // (0,1), (1,0) and (2,0).
    while (first < tasks.size()) {
        qsizetype last = first + 1;
        while (last < tasks.size() && tasks.at(last).file == tasks.at(first).file)
            ++last;
        auto entry = std::make_shared<NoteEntry>();
        entry->note.url = tasks.at(first).file;
        entry->tasks = NoteTasks(tasks.mid(first, last - first));
        // Done before the entry is appended, while entries.size() is still the index it will get.
        for (qsizetype i = first; i < last; ++i)
            refs->append(Ref { std::uint32_t(entries.size()), std::uint32_t(i - first) });
        entries.append(std::move(entry));
        first = last;
    }
    return std::make_shared<const TaskStore>(std::move(entries));
}

bool TaskStore::sameTask(Ref ref, const TaskStore &other, Ref otherRef) const
{
    const NoteEntry *mine = m_entries.at(ref.entry).get();
    const NoteEntry *theirs = other.m_entries.at(otherRef.entry).get();
    if (mine == theirs && ref.task == otherRef.task)
        return true;
    return mine->tasks.at(ref.task) == theirs->tasks.at(otherRef.task);
}

} // namespace mirvo
