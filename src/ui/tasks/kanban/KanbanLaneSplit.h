#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/vault/NoteEntry.h"

#include <QHash>
#include <QList>

#include <array>
#include <cstdint>

namespace mirvo {

// Sorts the board's tasks into lanes by status, keeping their order. A task's status is only known
// once the task is built from its note's entry, which for the tens of thousands of tasks of a large
// vault costs more than the rest of a board's update; but an index update replaces only the
// entries of the notes that changed. So the statuses are kept per note entry, and a new list asks
// only the new entries.
class KanbanLaneSplit
{
public:
    using Lanes = std::array<QList<TaskRefList::Ref>, 5>;

    Lanes split(const TaskRefList &tasks);
    // How many note entries were read afresh by the last split (tests).
    int entriesRead() const { return m_entriesRead; }

private:
    struct Known
    {
        NoteEntryPtr entry; // held, so that its address names no other entry while it is kept
        QList<std::uint8_t> statuses;
    };

    QHash<const NoteEntry *, Known> m_known;
    int m_entriesRead = 0;
};

} // namespace mirvo
