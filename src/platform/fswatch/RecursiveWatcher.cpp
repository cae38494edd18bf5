/*
 * Turns inotify events from a folder tree into batches of FileEvent. The constructor sets the
 * watches; after that the notifier runs readEvents(), which passes each event to handle(). That
 * maps the watch descriptor back to a path, adds or drops watches as folders come and go, and
 * queues the change through add(). The latency timer or deliverPending() then has flush() emit the
 * batch. m_pathOfWatch and m_watchOfPath mirror each other and must be changed together.
 */
#include "platform/fswatch/RecursiveWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {

// IN_ONLYDIR makes the call fail when a file has taken the folder's place, IN_DONT_FOLLOW keeps a
// link from leading out of the tree, and IN_EXCL_UNLINK ends events for files that are deleted but
// still open.
constexpr quint32 kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

// Changed paths kept for takeChanges() at most; past that the reader looks at everything.
constexpr qsizetype kMaxKeptChanges = 10'000;

quint32 kindOf(quint32 mask)
{
    return (mask & IN_ISDIR) ? FileEvent::ItemIsDir : FileEvent::ItemIsFile;
}

} // namespace

// Closing the inotify descriptor also frees every watch set on it, so resetting m_fd needs no
// unwatching first.
void RecursiveWatcher::FdCloser::operator()(int *fd) const
{
    if (*fd >= 0)
        ::close(*fd);
    delete fd;
}

RecursiveWatcher::RecursiveWatcher(
    const QString &root, int latencyMs, const QSet<QString> &notEntered, QObject *parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(root))
    , m_notEntered(notEntered)
{
    // add() starts the timer only when it is idle, so a steady stream of events cannot put
    // delivery off again and again.
    m_latency.setSingleShot(true);
    m_latency.setInterval(latencyMs);
    connect(&m_latency, &QTimer::timeout, this, &RecursiveWatcher::flush);

    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return;
    m_fd.reset(new int(fd));
    watchTree(m_root, false);
    // Without the root's watch nothing can be vouched for. With m_fd empty, isActive() is false,
    // deliverPending() does nothing and takeChanges() returns a result that is not exact.
    if (!m_watchOfPath.contains(m_root)) {
        m_fd.reset();
        m_pending.clear();
        m_pendingIndex.clear();
        return;
    }
    // Events that arrived while the tree was being walked wait in the kernel's queue and are read
    // once the event loop runs.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RecursiveWatcher::readEvents);
}

RecursiveWatcher::~RecursiveWatcher() = default;

bool RecursiveWatcher::isActive() const
{
    return m_fd && m_notifier;
}

void RecursiveWatcher::watchTree(const QString &path, bool reportContents)
{
    const int wd = ::inotify_add_watch(*m_fd, QFile::encodeName(path).constData(), kWatchMask);
    if (wd < 0) {
        // A folder that vanished meanwhile is reported through its parent. Any other failure (out
        // of watches, no permission, no memory) leaves this part unwatched: say that it must be
        // rescanned.
        if (errno != ENOENT && errno != ENOTDIR && path != m_root) {
            // Kept relative to the root: with root "/vault", "/vault/Sub/A" becomes "Sub/A".
            m_unwatched.insert(path.mid(m_root.size() + 1));
            add(path, FileEvent::MustScanSubDirs);
        }
        return;
    }
    m_pathOfWatch.insert(wd, path);
    m_watchOfPath.insert(path, wd);

    // The folder is listed only after its watch is set. An item created in between may turn up
    // both in the listing and as an event, which add() merges; the other order could miss it.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(QFile::encodeName(path).constData()), ::closedir);
    if (!dir)
        return;
    QStringList subfolders;
    while (dirent *d = ::readdir(dir.get())) {
        const char *raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QString name = QFile::decodeName(raw);
        const QString child = path + u'/' + name;
        bool isDir = d->d_type == DT_DIR;
        bool isLink = d->d_type == DT_LNK;
        // Some file systems leave d_type unset. QFileInfo::isDir() follows links, so a link to a
        // folder has to be ruled out separately.
        if (d->d_type == DT_UNKNOWN) {
            const QFileInfo info(child);
            isLink = info.isSymLink();
            isDir = info.isDir() && !isLink;
        }
        m_sawSymbolicLinks = m_sawSymbolicLinks || isLink;
        if (reportContents)
            add(child, FileEvent::ItemCreated | (isDir ? FileEvent::ItemIsDir : FileEvent::ItemIsFile));
        if (isDir && !m_notEntered.contains(name))
            subfolders.append(child);
        else if (isDir)
            m_unwatched.insert(child.mid(m_root.size() + 1));
    }
    // Closed before descending, so that the number of open directories does not grow with the
    // depth of the tree.
    dir.reset();
    for (const QString &sub : subfolders)
        watchTree(sub, reportContents);
}

// A watch follows the folder itself, not its name: after a move it would go on reporting under the
// old path. The slash in the prefix spares "Sub2" when "Sub" is dropped.
void RecursiveWatcher::unwatchTree(const QString &path)
{
    const QString prefix = path + u'/';
    for (auto it = m_watchOfPath.begin(); it != m_watchOfPath.end();) {
        if (it.key() == path || it.key().startsWith(prefix)) {
            ::inotify_rm_watch(*m_fd, it.value());
            // Events still queued for this descriptor, and the IN_IGNORED that the removal causes,
            // find no entry in handle() and are dropped there.
            m_pathOfWatch.remove(it.value());
            it = m_watchOfPath.erase(it);
        } else {
            ++it;
        }
    }
}

void RecursiveWatcher::readEvents()
{
    const std::lock_guard lock(m_reading);
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(*m_fd, buffer, sizeof buffer);
        // The descriptor does not block, so a drained queue ends the loop with EAGAIN.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t off = 0; off < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + off);
            handle(e->wd, e->mask, e->len ? QFile::decodeName(e->name) : QString());
            // Events vary in size: `len` counts the name with its padding and is 0 when the event
            // concerns the watched folder itself.
            off += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
}

void RecursiveWatcher::handle(int wd, quint32 mask, const QString &name)
{
    // An overflow event carries the descriptor -1, so it must be dealt with before the lookup
    // below.
    if (mask & IN_Q_OVERFLOW) {
        add(m_root, FileEvent::MustScanSubDirs);
        return;
    }
    const auto watched = m_pathOfWatch.constFind(wd);
    if (watched == m_pathOfWatch.cend())
        return;
    const QString dir = watched.value();
    const QString path = name.isEmpty() ? dir : dir + u'/' + name;

    // The kernel has dropped this watch, for instance because the folder was deleted. When it was
    // the root's, takeChanges() is no longer exact.
    if (mask & IN_IGNORED) {
        m_pathOfWatch.remove(wd);
        m_watchOfPath.remove(dir);
        return;
    }
    if (mask & IN_UNMOUNT) {
        add(dir, FileEvent::Unmount | FileEvent::ItemIsDir);
        return;
    }
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        // Folders below the root are reported through their parent's watch.
        if (dir == m_root)
            add(m_root, FileEvent::RootChanged);
        return;
    }

    quint32 flags = kindOf(mask);
    if (mask & IN_CREATE)
        flags |= FileEvent::ItemCreated;
    if (mask & IN_DELETE)
        flags |= FileEvent::ItemRemoved;
    if (mask & (IN_MOVED_FROM | IN_MOVED_TO))
        flags |= FileEvent::ItemRenamed;
    if (mask & IN_MODIFY)
        flags |= FileEvent::ItemModified;
    if (mask & IN_ATTRIB)
        flags |= FileEvent::ItemInodeMetaMod;
    add(path, flags);

    if (!(mask & IN_ISDIR)) {
        // What changes behind a link that appears now goes unreported as well.
        struct stat st;
        if ((mask & (IN_CREATE | IN_MOVED_TO)) && ::lstat(QFile::encodeName(path).constData(), &st) == 0
            && S_ISLNK(st.st_mode))
            m_sawSymbolicLinks = true;
        return;
    }
    if (mask & IN_MOVED_FROM)
        unwatchTree(path);
    if ((mask & (IN_CREATE | IN_MOVED_TO)) && m_notEntered.contains(name))
        m_unwatched.insert(path.mid(m_root.size() + 1));
    else if (mask & (IN_CREATE | IN_MOVED_TO))
        watchTree(path, (mask & IN_CREATE) != 0);
}

RecursiveWatcher::Changes RecursiveWatcher::takeChanges()
{
    Changes out;
    if (!m_fd)
        return out;
    const std::lock_guard lock(m_reading);
    int unread = 0;
    // Unread bytes mean events that handle() has not seen yet, so the paths gathered so far may be
    // incomplete.
    const bool caughtUp = ::ioctl(*m_fd, FIONREAD, &unread) == 0 && unread == 0;
    // The first call is never exact, as no paths were kept before it. m_sawSymbolicLinks is not
    // reset, so one link rules out exactness from then on.
    out.exact = m_keeping && caughtUp && !m_lost && !m_sawSymbolicLinks && m_watchOfPath.contains(m_root);
    out.paths = std::exchange(m_changed, {});
    out.unwatched = m_unwatched;
    m_keeping = true;
    m_lost = false;
    return out;
}

void RecursiveWatcher::deliverPending()
{
    if (!m_fd)
        return;
    readEvents();
    // Stopped after the read, because add() may have started it meanwhile; left running, it would
    // cut the next batch's delay short.
    m_latency.stop();
    flush();
}

void RecursiveWatcher::add(const QString &path, quint32 flags)
{
    if (m_keeping) {
        // Once changes are lost, single paths are of no use: the set is emptied and stays empty
        // until takeChanges() clears m_lost.
        if (flags & (FileEvent::MustScanSubDirs | FileEvent::RootChanged | FileEvent::Unmount)
            || m_changed.size() >= kMaxKeptChanges) {
            m_lost = true;
            m_changed.clear();
        } else if (!m_lost) {
            m_changed.insert(path == m_root ? QString() : path.mid(m_root.size() + 1));
        }
    }
    const auto known = m_pendingIndex.constFind(path);
    if (known != m_pendingIndex.cend()) {
        // A file created (0x10100) and then modified (0x11000) becomes one event with 0x11100, at
        // the place of the first.
        m_pending[known.value()].flags |= flags;
    } else {
        m_pendingIndex.insert(path, m_pending.size());
        m_pending.append(FileEvent { path, flags });
    }
    if (!m_latency.isActive() && m_fd)
        m_latency.start();
}

void RecursiveWatcher::flush()
{
    if (m_pending.isEmpty())
        return;
    // Both containers are emptied before the signal goes out, so a slot that calls
    // deliverPending() starts a new batch. The index holds positions in m_pending and would be
    // wrong without it.
    FileEventBatch batch = std::exchange(m_pending, {});
    m_pendingIndex.clear();
    emit changed(batch);
}

} // namespace mirvo::platform
