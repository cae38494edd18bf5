#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdint>
#include <utility>

namespace mirvo::platform {

// Tells the store whether anything happened in its folders since it last looked, so that a query
// over an unchanged store costs no directory scan. An inotify descriptor read without blocking: it
// needs no event loop, so console commands get the same cache. When inotify is unavailable or its
// queue overflowed, it answers "changed" and the store scans.
//
// Hidden items other than ".readonly" are never part of the store (temporary files of atomic
// writes live there), so what happens to them is no change. Neither is what the store announced
// as its own write with expectOwnChange(): it has taken that in already.
class ChangeJournal
{
public:
    ChangeJournal();
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // Watches exactly these folders from now on.
    void watch(const QList<QByteArray> &folders);
    enum class OwnChange {
        Replaced, // renamed over from a temporary file beside it
        Removed,
    };
    // Up to the next check, this change of an item of a watched folder is the store's own. Any
    // other event for the item still counts; whether another program made the same kind of change
    // in the same moment is the store's to tell by the item's status.
    void expectOwnChange(const QByteArray &folder, const QByteArray &name, OwnChange change);
    // True when a watched folder or an item in it changed since the last call, or when that cannot
    // be known. Empties the journal and forgets the expected changes.
    bool changedSinceLastCheck();

private:
    int m_fd = -1;
    QHash<QByteArray, int> m_watches;
    QHash<std::pair<int, QByteArray>, uint32_t> m_expected; // watch descriptor and item: event
    bool m_lost = true; // nothing watched yet
};

} // namespace mirvo::platform
