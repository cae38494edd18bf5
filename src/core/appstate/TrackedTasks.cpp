/*
 * Maps event identifiers to places in a shared store and builds a task only when one is asked for.
 * Copies share both parts, and over() pairs the same places with another store. Equality tries the
 * cheap answers first and compares task by task last.
 */
#include "core/appstate/TrackedTasks.h"

namespace mirvo {

TrackedTasks::TrackedTasks(std::shared_ptr<const TaskStore> store, Refs refs)
    : m_store(std::move(store))
    , m_refs(std::move(refs))
{ }

TrackedTasks::TrackedTasks(std::initializer_list<std::pair<QString, VaultTask>> tasks)
{
    QList<VaultTask> values;
    for (const auto &[id, task] : tasks)
        values.append(task);
    QList<Ref> refs;
    m_store = TaskStore::of(values, &refs);
    qsizetype i = 0;
    // The refs are read back in input order, one per task; a repeated identifier overwrites, so
    // its last task wins.
    for (const auto &[id, task] : tasks)
        m_refs.insert(id, refs.at(i++));
}

std::optional<VaultTask> TrackedTasks::find(const QString &eventID) const
{
    const auto it = m_refs.constFind(eventID);
    if (it == m_refs.cend())
        return std::nullopt;
    return m_store->task(*it);
}

QList<VaultTask> TrackedTasks::values() const
{
    QList<VaultTask> out;
    out.reserve(size());
    for (const Ref ref : m_refs)
        out.append(m_store->task(ref));
    return out;
}

TrackedTasks TrackedTasks::over(const std::shared_ptr<const TaskStore> &store) const
{
    return TrackedTasks(store, m_refs);
}

bool TrackedTasks::operator==(const TrackedTasks &other) const
{
    if (size() != other.size())
        return false;
    // Must come before the generation check: a default-constructed map has no store to
    // dereference.
    if (isEmpty())
        return true;
    if (m_refs.isSharedWith(other.m_refs) && m_store->generation() == other.m_store->generation())
        return true;
    for (auto it = m_refs.cbegin(); it != m_refs.cend(); ++it) {
        const auto theirs = other.m_refs.constFind(it.key());
        if (theirs == other.m_refs.cend() || !m_store->sameTask(*it, *other.m_store, *theirs))
            return false;
    }
    return true;
}

} // namespace mirvo
