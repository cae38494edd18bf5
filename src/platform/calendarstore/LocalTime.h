#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace mirvo::platform {

// Wall-clock times in a zone, resolved the way calendars expect: a time the clock skips becomes the
// next existing time (02:30 on the spring-forward day is 03:30), and a time the clock repeats is the
// first of the two. Qt 6.4 makes the first invalid and picks the later of the second.
class LocalTime
{
public:
    // Seconds since the epoch of a wall-clock reading taken as if it were UTC.
    static qint64 wallSecs(QDate date, QTime time);
    static qint64 toUtcSecs(const QTimeZone &zone, qint64 wallSecs);
    static qint64 toWallSecs(const QTimeZone &zone, qint64 utcSecs);

    // The instant of date and time in the zone (the system zone by default). The result carries the
    // zone itself rather than Qt::LocalTime: the same wall-clock values, without a C-library time
    // zone look-up (a stat of /etc/localtime) for every conversion.
    static QDateTime at(QDate date, QTime time);
    static QDateTime at(QDate date, QTime time, const QTimeZone &zone);

    // The system zone as the environment names it now ("UTC" when TZ says so). A change of TZ shows
    // at once, one of /etc/localtime within a second.
    static QTimeZone systemZone();
};

} // namespace mirvo::platform
