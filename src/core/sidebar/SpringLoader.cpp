/*
 * Sets up a delayed check for each entry into a collapsed folder, and lets the target at that
 * later moment decide whether the folder opens.
 */
#include "core/sidebar/SpringLoader.h"

#include "core/work/Scheduler.h"

namespace mirvo {

SpringLoader::SpringLoader(Scheduler &scheduler, Folders folders)
    : m_scheduler(scheduler)
    , m_folders(std::move(folders))
{ }

void SpringLoader::targeted(const QString &folder, bool over)
{
    if (!over) {
        if (m_target == folder)
            m_target.reset();
        return;
    }
    m_target = folder;
    if (m_folders.isExpanded(folder))
        return;
    // Items that have run are cleared out here, on the next such entry, so the list does not keep
    // growing.
    m_pending.remove_if([](const WorkItem &w) { return !w.isPending(); });
    m_pending.push_back(m_scheduler.after(kDelayMs, [this, folder] { check(folder); }));
}

void SpringLoader::check(const QString &folder)
{
    if (m_target == folder)
        m_folders.expand(folder);
}

} // namespace mirvo
