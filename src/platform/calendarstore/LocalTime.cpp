#include "platform/calendarstore/LocalTime.h"

namespace mirvo::platform {

namespace {
int offsetAt(const QTimeZone &zone, qint64 utcSecs)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSecs, QTimeZone::utc()));
}
} // namespace

qint64 LocalTime::wallSecs(QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

qint64 LocalTime::toUtcSecs(const QTimeZone &zone, qint64 wall)
{
    // A day either side brackets any one transition near the reading; an offset is right for the
    // reading when the instant it gives shows that same offset.
    const int before = offsetAt(zone, wall - 86400);
    const int after = offsetAt(zone, wall + 86400);
    qint64 best = 0;
    bool found = false;
    for (int offset : { before, after }) {
        const qint64 utc = wall - offset;
        if (offsetAt(zone, utc) == offset && (!found || utc < best)) {
            best = utc;
            found = true;
        }
    }
    if (found)
        return best;
    // Skipped by the clock: read with the offset before the gap, which lands after it.
    return wall - before;
}

qint64 LocalTime::toWallSecs(const QTimeZone &zone, qint64 utcSecs)
{
    return utcSecs + offsetAt(zone, utcSecs);
}

QDateTime LocalTime::at(QDate date, QTime time)
{
    return at(date, time, systemZone());
}

QDateTime LocalTime::at(QDate date, QTime time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid())
        return {};
    if (!zone.isValid())
        return QDateTime::fromSecsSinceEpoch(wallSecs(date, time), QTimeZone::utc());
    return QDateTime::fromSecsSinceEpoch(toUtcSecs(zone, wallSecs(date, time)), zone);
}

QTimeZone LocalTime::systemZone()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace mirvo::platform
