#include "core/appstate/WatcherPause.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

WatcherPause::WatcherPause(const Scheduler &clock)
    : m_clock(clock)
{ }

void WatcherPause::noteWrite(const QString &path)
{
    const QDateTime now = m_clock.now();
    m_written.removeIf([&](const auto &it) { return it.value().until <= now; });
    const auto stamp = platform::Files::stamp(path);
    if (!stamp)
        return;
    m_written.insert(
        QDir::cleanPath(path), Written { now.addMSecs(kPauseMs), stamp->modifiedNs, stamp->size });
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
        return stamp && stamp->modifiedNs == it->modifiedNs && stamp->size == it->size;
    }
    // An atomic write goes through a temporary file beside the note ("Note.md.Ab12Cd"), created
    // and renamed away within the write.
    if (QFileInfo::exists(path))
        return false;
    for (auto w = m_written.cbegin(); w != m_written.cend(); ++w) {
        if (now < w->until && path.startsWith(w.key() + u'.'))
            return true;
    }
    return false;
}

} // namespace mirvo
