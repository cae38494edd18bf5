#include "core/appstate/WatcherPause.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

WatcherPause::WatcherPause(const Scheduler &clock)
    : m_clock(clock)
{ }

void WatcherPause::noteWrite(const QString &path)
{
    const QDateTime now = m_clock.now();
    if (m_written.size() >= m_pruneAt) {
        m_written.removeIf([&](const auto &it) { return it.value().until <= now; });
        m_pruneAt = std::max<qsizetype>(2 * m_written.size(), 64);
    }
    const auto stamp = platform::Files::stamp(path);
    if (!stamp)
        return;
    m_written.insert(QDir::cleanPath(path),
        Written { now.addMSecs(kPauseMs), stamp->modifiedNs, stamp->size, stamp->inode });
}

bool WatcherPause::isOwnEcho(const QString &rawPath) const
{
    const QDateTime now = m_clock.now();
    const QString path = QDir::cleanPath(rawPath);
    const auto it = m_written.constFind(path);
    if (it != m_written.cend()) {
        if (now >= it->until)
            return false;
        const auto stamp = platform::Files::stamp(path);
        return stamp && stamp->modifiedNs == it->modifiedNs && stamp->size == it->size
            && stamp->inode == it->inode;
    }
    // An atomic write goes through a temporary file beside the note ("Note.md.Ab12Cd"), created
    // and renamed away within the write: the written path is the name up to one of its dots.
    if (QFileInfo::exists(path))
        return false;
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    for (qsizetype dot = path.lastIndexOf(u'.'); dot > nameStart; dot = path.lastIndexOf(u'.', dot - 1)) {
        const auto written = m_written.constFind(path.left(dot));
        if (written != m_written.cend() && now < written->until)
            return true;
    }
    return false;
}

} // namespace mirvo
