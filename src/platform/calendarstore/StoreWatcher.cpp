/*
 * Funnels file and folder notices from one watcher into a single-shot timer, whose timeout is the
 * changed() signal; setPaths() swaps the watched set.
 */
#include "platform/calendarstore/StoreWatcher.h"

namespace mirvo::platform {

StoreWatcher::StoreWatcher(QObject *parent)
    : QObject(parent)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(150);
    connect(&m_debounce, &QTimer::timeout, this, &StoreWatcher::changed);
    // start() on a running timer begins the wait again, so changes at 0, 100 and 200 ms give one
    // signal at 350 ms.
    auto restart = [this] { m_debounce.start(); };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, restart);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, restart);
}

void StoreWatcher::setPaths(const QStringList &paths)
{
    if (paths == m_paths)
        return;
    const QStringList current = m_watcher.directories() + m_watcher.files();
    if (!current.isEmpty())
        m_watcher.removePaths(current);
    m_paths = paths;
    if (!paths.isEmpty())
        m_watcher.addPaths(paths);
}

} // namespace mirvo::platform
