/*
 * Pairs a list of places with the shared store they point into; a ref has meaning only together
 * with its store. Two lists can be equal over different stores, as comparison falls back to the
 * tasks themselves.
 */
#include "core/appstate/TaskRefList.h"

namespace mirvo {

TaskRefList::TaskRefList(std::shared_ptr<const TaskStore> store, QList<Ref> refs)
    : m_store(std::move(store))
    , m_refs(std::move(refs))
{ }

TaskRefList::TaskRefList(const QList<VaultTask> &tasks)
{
    // Without tasks the store stays null, so code that uses it must first know the list is not
    // empty.
    if (!tasks.isEmpty())
        m_store = TaskStore::of(tasks, &m_refs);
}

TaskRefList::TaskRefList(std::initializer_list<VaultTask> tasks)
    : TaskRefList(QList<VaultTask>(tasks))
{ }

QList<VaultTask> TaskRefList::toList() const
{
    QList<VaultTask> out;
    out.reserve(size());
    for (const Ref ref : m_refs)
        out.append(m_store->task(ref));
    return out;
}

TaskRefList TaskRefList::over(const std::shared_ptr<const TaskStore> &store) const
{
    return TaskRefList(store, m_refs);
}

bool TaskRefList::operator==(const TaskRefList &other) const
{
    if (size() != other.size())
        return false;
    // Also keeps the generation check below from reaching through a null store.
    if (isEmpty())
        return true;
    if (m_refs.constData() == other.m_refs.constData()
        && m_store->generation() == other.m_store->generation())
        return true;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!m_store->sameTask(m_refs.at(i), *other.m_store, other.m_refs.at(i)))
            return false;
    }
    return true;
}

} // namespace mirvo
