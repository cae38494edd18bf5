/*
 * Turns nanosecond times into UTC dates and hashes a note's metadata.
 */
#include "core/vault/NoteMeta.h"

#include <QHashFunctions>

namespace mirvo {

QDateTime NoteMeta::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

QDateTime NoteMeta::dateFromNanos(qint64 nanos)
{
    if (nanos == kUnknownTime)
        return distantPast();
    // Floor division, so that times before 1970 stay in their millisecond.
    qint64 ms = nanos / 1'000'000;
    // -1 ns divides to 0 with remainder -1, so it becomes -1 ms.
    if (nanos % 1'000'000 < 0)
        --ms;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

size_t qHash(const NoteMeta &note, size_t seed)
{
    size_t wikilinks = 0;
    for (const QString &w : note.wikilinks)
        wikilinks ^= qHash(w);
    // The emoji's presence is hashed too, which tells no emoji from an empty one.
    return qHashMulti(seed, note.url, note.name, note.modified, note.emoji.value_or(QString()),
        note.emoji.has_value(), note.tasksEnabled, wikilinks);
}

} // namespace mirvo
