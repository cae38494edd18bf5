#pragma once

#include "platform/fswatch/FileEvent.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <mutex>

class QSocketNotifier;

namespace mirvo::platform {

// Watches a folder and everything below it with inotify: one watch per folder, added as folders
// appear. Events are gathered for `latencyMs` after the first one and then delivered together on
// the thread that owns the watcher; several events about one path within a batch become one
// event carrying all their flags. Only changes after construction are reported.
class RecursiveWatcher : public QObject
{
    Q_OBJECT
public:
    // Folders whose name is in `notEntered` get no watch of their own: changes inside them are not
    // seen, while the folders themselves are.
    RecursiveWatcher(
        const QString &root, int latencyMs, const QSet<QString> &notEntered = {}, QObject *parent = nullptr);
    ~RecursiveWatcher() override;

    // False when inotify or the root's watch could not be set up; such a watcher stays silent.
    bool isActive() const;
    const QString &root() const { return m_root; }

    // Reads what the kernel has queued and delivers every pending event now, without waiting for
    // the event loop or the latency: a caller that must know whether anything changed up to this
    // moment asks here. Changes completed before the call are in the batch.
    void deliverPending();
    // Whether a symbolic link turned up in a watched folder. Changes behind a link (to the file or
    // folder it points to) are not reported.
    bool sawSymbolicLinks() const { return m_sawSymbolicLinks; }

    // What the watch saw since the last call, for a reader on any thread that must know exactly
    // what changed below the root, e.g. to look at only those items again.
    struct Changes
    {
        // False when changes may have gone unreported: events lost, the root's watch gone, a
        // symbolic link seen, or events the kernel has queued still unread.
        bool exact = false;
        // Items changed since the last call, relative to the root ("Sub/Note.md"; "" is the root).
        QSet<QString> paths;
        // Folders below the root without a watch (not entered, or no watch to be had): whatever
        // lies below them must be looked at every time.
        QSet<QString> unwatched;
    };
    // From the first call on, the watcher keeps the changed paths until the next call; a watcher
    // never asked keeps none.
    Changes takeChanges();

signals:
    void changed(const mirvo::platform::FileEventBatch &batch);

private:
    struct FdCloser
    {
        void operator()(int *fd) const;
    };

    void readEvents();
    void handle(int wd, quint32 mask, const QString &name);
    // Watches the folder and every folder below it; with `reportContents`, what is found inside is
    // reported as created, since it may have appeared before the watch was in place.
    void watchTree(const QString &path, bool reportContents);
    void unwatchTree(const QString &path);
    void add(const QString &path, quint32 flags);
    void flush();

    QString m_root;
    QSet<QString> m_notEntered;
    std::unique_ptr<int, FdCloser> m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_pathOfWatch;
    QHash<QString, int> m_watchOfPath;
    QTimer m_latency;
    FileEventBatch m_pending;
    QHash<QString, qsizetype> m_pendingIndex;
    bool m_sawSymbolicLinks = false;

    // Held while events are read and handled, and while takeChanges() looks at what they left.
    std::mutex m_reading;
    bool m_keeping = false; // whether takeChanges() was called: the changed paths are kept
    bool m_lost = false; // changes went unreported since the last takeChanges()
    QSet<QString> m_changed; // relative to the root
    QSet<QString> m_unwatched; // relative to the root
};

} // namespace mirvo::platform
