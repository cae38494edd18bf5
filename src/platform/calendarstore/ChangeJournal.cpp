/*
 * Registers folders with inotify and reduces the queued events to one yes or no. watch() has to
 * come before expectOwnChange(), which files the expected event mask under the folder's watch
 * descriptor. changedSinceLastCheck() then empties the queue and compares events with those masks.
 */
#include "platform/calendarstore/ChangeJournal.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM
    | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool isHiddenItem(const char *name)
{
    return name[0] == '.' && std::strcmp(name, ".readonly") != 0;
}
} // namespace

ChangeJournal::ChangeJournal()
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{ }

ChangeJournal::~ChangeJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ChangeJournal::watch(const QList<QByteArray> &folders)
{
    if (m_fd < 0)
        return;
    QHash<QByteArray, int> next;
    bool complete = true;
    for (const QByteArray &folder : folders) {
        const int wd = inotify_add_watch(m_fd, folder.constData(), kMask);
        if (wd < 0)
            complete = false;
        else
            next.insert(folder, wd);
    }
    // inotify gives the same descriptor for one folder reached by two paths, so a descriptor still
    // in use under another path must not be removed.
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it)
        if (!next.contains(it.key()) && !next.values().contains(it.value()))
            inotify_rm_watch(m_fd, it.value());
    m_watches = std::move(next);
    // Stays set until the next watch(), so one folder that cannot be watched makes every check
    // until then answer "changed".
    m_lost = !complete;
}

void ChangeJournal::expectOwnChange(const QByteArray &folder, const QByteArray &name, OwnChange change)
{
    const auto it = m_watches.constFind(folder);
    if (it != m_watches.cend())
        m_expected.insert({ *it, name }, change == OwnChange::Replaced ? IN_MOVED_TO : IN_DELETE);
}

bool ChangeJournal::changedSinceLastCheck()
{
    if (m_fd < 0)
        return true;
    bool changed = m_lost;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            // Once something changed, the rest is not examined but still read, or it would count
            // again at the next check.
            for (ssize_t at = 0; at < n && !changed;) {
                // An item nobody announced has the expected mask 0, which no event has, so it
                // counts as changed.
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                // An event without a name is about the folder itself, or an overflow.
                if (event->len == 0 || (event->mask & IN_Q_OVERFLOW))
                    changed = true;
                else if (!isHiddenItem(event->name))
                    changed = m_expected.value({ event->wd, QByteArray(event->name) }) != event->mask;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            changed = true;
        break;
    }
    m_expected.clear();
    return changed;
}

} // namespace mirvo::platform
