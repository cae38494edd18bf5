#pragma once

#include "core/work/Scheduler.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace mirvo {

// The program's own writes, so that the file events they cause start no second refresh. Only the
// written files are ignored, and only while they still carry the modification time, size and inode
// this program gave them: a change that another program (git, a sync client, another editor)
// writes in the same seconds is still seen. Writers call noteWrite() once per file right after a
// successful write; any number of writes in one pass costs a constant time each.
class WatcherPause
{
public:
    static constexpr qint64 kPauseMs = 2000;

    explicit WatcherPause(const Scheduler &clock);

    // The file was just written by this program.
    void noteWrite(const QString &path);

    // Whether a watcher event for `path` is the echo of an own write: the file still has the
    // stamp this program left, or the path is the temporary file of such a write that is gone.
    bool isOwnEcho(const QString &path) const;

private:
    struct Written
    {
        QDateTime until;
        qint64 modifiedNs = 0;
        qint64 size = 0;
        quint64 inode = 0;
    };

    const Scheduler &m_clock;
    QHash<QString, Written> m_written;
    // The expired entries are dropped once the map has doubled since the last time, not at every
    // write: a pass writing many files would otherwise look at all the others at each of them.
    qsizetype m_pruneAt = 0;
};

} // namespace mirvo
