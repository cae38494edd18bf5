#include "core/vault/VaultWatcher.h"

#include "core/vault/VaultFileCache.h"
#include "platform/fswatch/LocalFileSystems.h"
#include "platform/fswatch/RecursiveWatcher.h"
#include "platform/io/AtomicWrite.h"

#include <QHash>
#include <QObject>

#include <mutex>

namespace mirvo {

namespace {

// The watchers takeChanges() answers from, by root. A watcher leaves before it stops, under the
// lock, so a build on another thread never asks one that is going.
struct Watched
{
    quint64 watch = 0;
    platform::RecursiveWatcher *stream = nullptr;
    QByteArray mounts; // the mount table when the watch began
};
struct Registry
{
    std::mutex mutex;
    quint64 lastWatch = 0;
    QHash<QString, Watched> byRoot;
};
Registry &registry()
{
    static Registry *r = new Registry;
    return *r;
}

} // namespace

VaultWatcher::Changes VaultWatcher::takeChanges(const QString &root)
{
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.byRoot.constFind(VaultFileCache::standardized(root));
    if (it == r.byRoot.cend())
        return {};
    platform::RecursiveWatcher::Changes seen = it->stream->takeChanges();
    Changes out;
    out.watch = it->watch;
    // Mounting over a folder changes what lies there without any event.
    out.exact = seen.exact && platform::mountTable() == it->mounts;
    out.paths = std::move(seen.paths);
    out.unwatched = std::move(seen.unwatched);
    return out;
}

VaultWatcher::VaultWatcher(const QString &path, Callback onChange, int latencyMs)
    : m_onChange(std::move(onChange))
{
    start(path, latencyMs);
}

VaultWatcher::~VaultWatcher()
{
    if (m_root.isEmpty())
        return;
    Registry &r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.byRoot.constFind(m_root);
    if (it != r.byRoot.cend() && it->watch == m_watch)
        r.byRoot.erase(it);
}

bool VaultWatcher::isActive() const
{
    return m_stream && m_stream->isActive();
}

void VaultWatcher::deliverPending()
{
    if (m_stream)
        m_stream->deliverPending();
}

bool VaultWatcher::sawSymbolicLinks() const
{
    return m_stream && m_stream->sawSymbolicLinks();
}

void VaultWatcher::start(const QString &path, int latencyMs)
{
    // Every folder costs an inotify watch. Version-control objects and package trees can hold
    // thousands of folders whose changes the program ignores anyway, so only those two are not
    // entered; changes to the folders themselves are still reported.
    static const QSet<QString> notEntered { QStringLiteral(".git"), QStringLiteral("node_modules") };
    m_stream = std::make_unique<platform::RecursiveWatcher>(path, latencyMs, notEntered);
    if (!m_stream->isActive())
        return;
    // Only where every change passes through this kernel does the watch see them all.
    const QByteArray mounts = platform::mountTable();
    if (platform::isOnLocalFileSystems(m_stream->root(), mounts)) {
        Registry &r = registry();
        const std::lock_guard lock(r.mutex);
        m_root = VaultFileCache::standardized(path);
        m_watch = ++r.lastWatch;
        r.byRoot.insert(m_root, Watched { m_watch, m_stream.get(), mounts });
    }
    QObject::connect(m_stream.get(), &platform::RecursiveWatcher::changed, m_stream.get(),
        [this](const platform::FileEventBatch &batch) {
            QList<Change> changes;
            changes.reserve(batch.size());
            for (const platform::FileEvent &e : batch) {
                // The hidden temporary file of an atomic write comes and goes with the write; the
                // note it replaces reports the change.
                const qsizetype slash = e.path.lastIndexOf(u'/');
                if (platform::AtomicWrite::isTemporaryName(QStringView(e.path).mid(slash + 1)))
                    continue;
                changes.append(Change { e.path, e.flags });
            }
            if (m_onChange && !changes.isEmpty())
                m_onChange(changes);
        });
}

} // namespace mirvo
