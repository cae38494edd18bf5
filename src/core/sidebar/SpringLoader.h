#pragma once

#include "core/work/WorkItem.h"

#include <QString>

#include <functional>
#include <list>
#include <optional>

namespace mirvo {

class Scheduler;

// Opens a collapsed folder that a drag rests on. Entering a folder row makes it the target and
// looks again after the delay; the look is never cancelled, it only expands the folder when that
// folder is still the target. Leaving clears the target only when it is still this folder, since
// the next row may already have taken it. Folders it opened stay open.
class SpringLoader
{
public:
    static constexpr qint64 kDelayMs = 600;

    struct Folders
    {
        std::function<bool(const QString &)> isExpanded;
        std::function<void(const QString &)> expand;
    };

    SpringLoader(Scheduler &scheduler, Folders folders);

    // A drag entered (true) or left (false) the folder's row.
    void targeted(const QString &folder, bool over);
    const std::optional<QString> &target() const { return m_target; }

private:
    void check(const QString &folder);

    Scheduler &m_scheduler;
    Folders m_folders;
    std::optional<QString> m_target;
    // Pending looks stay alive here until they ran: a dropped work item would never run.
    std::list<WorkItem> m_pending;
};

} // namespace mirvo
