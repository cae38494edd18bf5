#pragma once

#include "core/appstate/TaskStore.h"
#include "core/tasks/TaskAtIterator.h"

#include <QList>

#include <initializer_list>
#include <iterator>
#include <memory>

namespace mirvo {

// A published list of tasks, held as places in the note entries of the build that listed them
// (see TaskStore). A task is built when it is read; a copy of the list shares everything.
class TaskRefList
{
public:
    using Ref = TaskStore::Ref;

    TaskRefList() = default;
    TaskRefList(std::shared_ptr<const TaskStore> store, QList<Ref> refs);
    // A list of the given tasks, in their order; for lists built by hand.
    TaskRefList(const QList<VaultTask> &tasks);
    TaskRefList(std::initializer_list<VaultTask> tasks);

    qsizetype size() const { return m_refs.size(); }
    bool isEmpty() const { return m_refs.isEmpty(); }
    VaultTask at(qsizetype i) const { return m_store->task(m_refs.at(i)); }
    VaultTask first() const { return at(0); }
    QList<VaultTask> toList() const;

    // The same places over other entries that hold the same tasks at every place.
    TaskRefList over(const std::shared_ptr<const TaskStore> &store) const;
    const std::shared_ptr<const TaskStore> &store() const { return m_store; }
    const QList<Ref> &refs() const { return m_refs; }

    // Walks the tasks as values built on the way.
    using const_iterator = TaskAtIterator<TaskRefList>;
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    // The same tasks in the same order. A list taken over from the build before is the same
    // list of places over a store of the same generation, which compares in constant time.
    bool operator==(const TaskRefList &other) const;

private:
    std::shared_ptr<const TaskStore> m_store;
    QList<Ref> m_refs;
};

} // namespace mirvo
