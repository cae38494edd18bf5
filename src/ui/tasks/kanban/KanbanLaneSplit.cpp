/*
 * Deals task references into one list per status value, reading an entry's statuses at most once
 * per call and taking them from the previous call's cache while the entry object is the same.
 * References are appended in the order they come, which keeps the list's order inside a lane.
 */
#include "ui/tasks/kanban/KanbanLaneSplit.h"

namespace mirvo {

KanbanLaneSplit::Lanes KanbanLaneSplit::split(const TaskRefList &tasks)
{
    Lanes lanes;
    m_entriesRead = 0;
    if (!tasks.store()) {
        m_known.clear();
        return lanes;
    }
    const QList<NoteEntryPtr> &entries = tasks.store()->entries();
    QHash<const NoteEntry *, Known> kept;
    // Per entry of this store, its tasks' statuses once looked up (empty until then: a listed
    // task's entry holds at least that task).
    QList<QList<std::uint8_t>> byEntry(entries.size());
    for (const TaskRefList::Ref &ref : tasks.refs()) {
        QList<std::uint8_t> &statuses = byEntry[ref.entry];
        if (statuses.isEmpty()) {
            const NoteEntryPtr &entry = entries.at(ref.entry);
            auto known = m_known.constFind(entry.get());
            if (known == m_known.constEnd()) {
                Known fresh { entry, {} };
                fresh.statuses.reserve(entry->tasks.size());
                for (const VaultTask &task : entry->tasks)
                    fresh.statuses.append(std::uint8_t(TaskStatus::Value(task.status)));
                ++m_entriesRead;
                known = m_known.insert(entry.get(), fresh);
            }
            kept.insert(entry.get(), *known);
            statuses = known->statuses;
        }
        // The status value is the array index, so it must stay below the five lanes of Lanes.
        lanes[statuses.at(ref.task)].append(ref);
    }
    // Only entries with a task in this list are carried over, which drops replaced entries and
    // releases the hold on them.
    m_known = std::move(kept);
    return lanes;
}

} // namespace mirvo
