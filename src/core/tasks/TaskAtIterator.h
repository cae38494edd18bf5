#pragma once

#include "core/tasks/VaultTask.h"

#include <QtGlobal>

#include <iterator>

namespace mirvo {

// Walks a task list that keeps its tasks packed and builds each one as a value on the way; the
// list needs only `VaultTask at(qsizetype) const`.
template<typename List> class TaskAtIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = VaultTask;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = VaultTask;

    TaskAtIterator(const List *list, qsizetype i)
        : m_list(list)
        , m_i(i)
    { }
    VaultTask operator*() const { return m_list->at(m_i); }
    TaskAtIterator &operator++()
    {
        ++m_i;
        return *this;
    }
    bool operator==(const TaskAtIterator &o) const { return m_i == o.m_i; }

private:
    const List *m_list;
    qsizetype m_i;
};

} // namespace mirvo
