#include "platform/calendarstore/LocalTime.h"

#include <QByteArray>

#include <ctime>
#include <optional>

namespace mirvo::platform {

namespace {
qint64 monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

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
    // Qt looks the zone up anew on every call (the environment, then /etc/localtime and the files
    // it names), and a planning pass asks once per timed task of the vaults. The answer is kept for
    // a second, and given up at once when TZ changes.
    struct Cached
    {
        std::optional<QByteArray> tz;
        qint64 lookedUpNs = 0;
        QTimeZone zone;
    };
    thread_local Cached cached;
    const std::optional<QByteArray> tz
        = qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    const qint64 now = monotonicNs();
    if (cached.lookedUpNs != 0 && tz == cached.tz && now - cached.lookedUpNs < 1000000000)
        return cached.zone;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    cached = { tz, now, zone.isValid() ? zone : QTimeZone::utc() };
    return cached.zone;
}

} // namespace mirvo::platform
