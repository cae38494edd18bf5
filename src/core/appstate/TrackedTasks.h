#pragma once

#include "core/appstate/TaskStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace mirvo {

// The tasks that carry an event identifier, by that identifier (the last task carrying it), held as
// places in the note entries of the build that listed them (see TaskStore).
class TrackedTasks
{
public:
    using Ref = TaskStore::Ref;
    using Refs = QHash<QString, Ref>;

    TrackedTasks() = default;
    TrackedTasks(std::shared_ptr<const TaskStore> store, Refs refs);
    // The given tasks under the given identifiers; for maps built by hand.
    TrackedTasks(std::initializer_list<std::pair<QString, VaultTask>> tasks);

    qsizetype size() const { return m_refs.size(); }
    bool isEmpty() const { return m_refs.isEmpty(); }
    bool contains(const QString &eventID) const { return m_refs.contains(eventID); }
    std::optional<VaultTask> find(const QString &eventID) const;
    // A default task when none carries the identifier.
    VaultTask value(const QString &eventID) const { return find(eventID).value_or(VaultTask {}); }
    QList<VaultTask> values() const;

    // The same places over other entries that hold the same tasks at every place.
    TrackedTasks over(const std::shared_ptr<const TaskStore> &store) const;
    const std::shared_ptr<const TaskStore> &store() const { return m_store; }

    // Walks the tasks, in no particular order, as values built on the way.
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = VaultTask;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = VaultTask;

        const_iterator(const TaskStore *store, Refs::const_iterator at)
            : m_store(store)
            , m_at(at)
        { }
        VaultTask operator*() const { return m_store->task(*m_at); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_at == o.m_at; }

    private:
        const TaskStore *m_store;
        Refs::const_iterator m_at;
    };
    const_iterator begin() const { return { m_store.get(), m_refs.cbegin() }; }
    const_iterator end() const { return { m_store.get(), m_refs.cend() }; }

    // The same identifiers with the same tasks. A map taken over from the build before is the
    // same map of places over a store of the same generation, which compares in constant time.
    bool operator==(const TrackedTasks &other) const;

private:
    std::shared_ptr<const TaskStore> m_store;
    Refs m_refs;
};

} // namespace mirvo
