#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace mirvo {

namespace platform {
class RecursiveWatcher;
}

// Reports changes below one folder, recursively, by any program including this one: every item
// created, removed, renamed or modified. It neither filters nor interprets; the owner decides what
// a batch means. Batches arrive on the creating thread's event loop, at most about once per
// latency. Destroying the watcher stops all further calls.
class VaultWatcher
{
public:
    struct Change
    {
        QString path;
        // The flag bits of platform::FileEvent: created 0x100, removed 0x200, renamed 0x800,
        // modified 0x1000, file 0x10000, folder 0x20000, rescan 0x1, root changed 0x20, unmount 0x80.
        quint32 flags = 0;
    };
    using Callback = std::function<void(const QList<Change> &)>;

    // How long changes are gathered after the first one before they are reported together.
    static constexpr int kLatencyMs = 1000;

    // Starts watching at once; only changes from now on are reported. A folder that cannot be
    // watched leaves the watcher silent.
    VaultWatcher(const QString &path, Callback onChange, int latencyMs = kLatencyMs);
    ~VaultWatcher();
    VaultWatcher(const VaultWatcher &) = delete;
    VaultWatcher &operator=(const VaultWatcher &) = delete;

    bool isActive() const;

    // Delivers every change completed before the call now, through the callback, instead of
    // after the latency on the event loop.
    void deliverPending();
    // Whether a symbolic link lies in a watched folder: what changes behind it goes unreported.
    bool sawSymbolicLinks() const;

    // What the watch on a vault root saw since the last call, for the index build on any thread.
    struct Changes
    {
        // Which watch answered, a number never given twice; 0 when the root has none.
        quint64 watch = 0;
        // Whether `paths` holds every change since the last call of the same watch: false when
        // changes may have gone unreported (see platform::RecursiveWatcher::Changes), or the
        // mounts changed, or the watch is new.
        bool exact = false;
        QSet<QString> paths; // relative to the root
        QSet<QString> unwatched; // folders whose contents must be looked at every time
    };
    // The changes of the watch on `root` (a watcher of this process on a local file system).
    static Changes takeChanges(const QString &root);

private:
    void start(const QString &path, int latencyMs);

    std::unique_ptr<platform::RecursiveWatcher> m_stream;
    Callback m_onChange;
    QString m_root; // where takeChanges() finds this watcher; empty when it does not
    quint64 m_watch = 0;
};

} // namespace mirvo
