#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

namespace mirvo::platform {

// Tells the store whether anything happened in its folders since it last looked, so that a query
// over an unchanged store costs no directory scan. An inotify descriptor read without blocking: it
// needs no event loop, so console commands get the same cache. When inotify is unavailable or its
// queue overflowed, it answers "changed" and the store scans.
class ChangeJournal
{
public:
    ChangeJournal();
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // Watches exactly these folders from now on.
    void watch(const QList<QByteArray> &folders);
    // True when a watched folder or an item in it changed since the last call, or when that cannot
    // be known. Empties the journal.
    bool changedSinceLastCheck();

private:
    int m_fd = -1;
    QHash<QByteArray, int> m_watches;
    bool m_lost = true; // nothing watched yet
};

} // namespace mirvo::platform
