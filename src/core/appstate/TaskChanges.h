#pragma once

#include "core/tasks/VaultTask.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// The notes whose tasks changed since their one reader (the automatic blocking) last looked,
// gathered over the publications in between, each note with its latest tasks. A reader that does
// not run after every publication still sees every change, and one that runs looks at these few
// notes instead of every task of the vaults.
class TaskChanges
{
public:
    using ByNote = QHash<QString, QList<VaultTask>>;

    // Past this many notes a reader looks at everything anyway: the gathered tasks are let go.
    static constexpr qsizetype kMaxNotes = 512;

    // One publication's changed notes; none: any task may have changed.
    void add(const std::optional<ByNote> &changed);
    // Anything may have changed (a calendar changed under the linked tasks, say).
    void addAll();
    // What was gathered, and a fresh start; none: look at every task.
    std::optional<ByNote> take();
    // Hands back what a reader could not finish, in the same turn of the event loop as the take:
    // the tasks join those handed back before.
    void giveBack(const std::optional<ByNote> &unfinished);

private:
    bool m_all = true; // nothing was taken yet
    ByNote m_byNote;
};

} // namespace mirvo
