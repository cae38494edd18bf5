#pragma once

#include "platform/calendarstore/Ical.h"

#include <QString>
#include <QTimeZone>

namespace mirvo::platform {

// The zone a DATE-TIME property is written in: UTC ("Z"), floating (read in the system zone), a zone
// Qt knows by its TZID, or a VTIMEZONE of the file that only libical can read.
class EventZone
{
public:
    enum class Kind { Utc, Floating, Named, Ical };

    // The zone of a property of a component inside the VCALENDAR.
    static EventZone of(icalproperty *property, const icaltimetype &time, icalcomponent *vcalendar);
    // The zone new times are written in: the system zone, UTC when the system runs on UTC.
    static EventZone forWriting();
    // Floating times, read in the system zone.
    static EventZone floating();
    static bool isUtcZone(const QTimeZone &zone);

    Kind kind() const { return m_kind; }
    // False for floating times and dates: those carry neither a TZID nor "Z".
    bool isZoned() const { return m_kind == Kind::Utc || !m_tzid.isEmpty(); }
    QString tzid() const { return m_tzid; }
    const QTimeZone &zone() const { return m_zone; }

    qint64 toUtc(qint64 wallSecs) const;
    qint64 toWall(qint64 utcSecs) const;

    // A property value for the instant in this zone, and the TZID parameter it needs (none for UTC
    // and floating times; the name as the file had it for a zone read as floating).
    icaltimetype timeFor(qint64 utcSecs, bool isDate) const;
    void setTime(icalproperty *property, qint64 utcSecs, bool isDate) const;
    // An RRULE's UNTIL for a series starting in this zone: a date for an all-day series, a floating
    // time for a floating one, else UTC (RFC 5545 allows no other pairing).
    icaltimetype untilFor(qint64 utcSecs, bool isDate) const;

private:
    Kind m_kind = Kind::Floating;
    QString m_tzid;
    QTimeZone m_zone;
    icaltimezone *m_icalZone = nullptr; // owned by the VCALENDAR it came from
};

} // namespace mirvo::platform
