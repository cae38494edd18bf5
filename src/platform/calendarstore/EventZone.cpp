/*
 * Works out which zone a calendar time is written in and converts between UTC seconds and
 * wall-clock seconds for it. Reading goes through of, which sorts a property into one of the four
 * kinds; forWriting and floating build a zone without a property. The converters branch on that
 * kind, and setTime writes the value that timeFor builds. A zone taken from a VTIMEZONE only
 * borrows its pointer, so it must not be used after that calendar is freed.
 */
#include "platform/calendarstore/EventZone.h"

#include "platform/calendarstore/LocalTime.h"

#include <QDateTime>

namespace mirvo::platform {

namespace {
// Programs write zone names with a vendor prefix ("/freeassociation.sourceforge.net/Europe/Berlin",
// "/mozilla.org/20050126_1/Europe/Berlin"); the IANA name is a tail of it.
QTimeZone knownZone(const QString &tzid)
{
    QString name = tzid;
    while (!name.isEmpty()) {
        const QByteArray id = name.toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id))
            return QTimeZone(id);
        // Searching from index 1 steps over a leading slash: "/x/Europe/Berlin" is cut to
        // "Europe/Berlin" in one pass. The longest name is tried first, so multi-part IANA names
        // match whole.
        const int slash = name.indexOf(u'/', 1);
        if (slash < 0)
            break;
        name = name.mid(slash + 1);
    }
    return {};
}
} // namespace

bool EventZone::isUtcZone(const QTimeZone &zone)
{
    if (!zone.isValid())
        return true;
    const QByteArray id = zone.id();
    if (id == "UTC" || id == "Etc/UTC" || id == "Etc/Universal" || id == "Universal" || id == "Zulu"
        || id == "Etc/Zulu" || id == "GMT" || id == "Etc/GMT")
        return true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A zero offset now is not enough: Europe/London has one in winter, but its transitions rule
    // it out.
    return zone.offsetFromUtc(now) == 0 && !zone.hasTransitions();
}

EventZone EventZone::of(icalproperty *property, const icaltimetype &time, icalcomponent *vcalendar)
{
    EventZone z;
    if (icaltime_is_utc(time)) {
        z.m_kind = Kind::Utc;
        return z;
    }
    const QString tzid = property ? Ical::tzid(property) : QString();
    // A date has no zone of its own, so its TZID is ignored and m_tzid stays empty, which makes
    // isZoned false.
    if (tzid.isEmpty() || time.is_date) {
        z.m_kind = Kind::Floating;
        z.m_zone = LocalTime::systemZone();
        return z;
    }
    // Stored before any lookup, so the name survives even when the code falls through to floating
    // below; isZoned is then still true.
    z.m_tzid = tzid;
    if (const QTimeZone zone = knownZone(tzid); zone.isValid()) {
        z.m_kind = Kind::Named;
        z.m_zone = zone;
        return z;
    }
    if (vcalendar) {
        if (icaltimezone *tz = icalcomponent_get_timezone(vcalendar, tzid.toUtf8().constData())) {
            z.m_kind = Kind::Ical;
            z.m_icalZone = tz;
            return z;
        }
    }
    z.m_kind = Kind::Floating;
    z.m_zone = LocalTime::systemZone();
    return z;
}

EventZone EventZone::forWriting()
{
    EventZone z;
    const QTimeZone zone = LocalTime::systemZone();
    if (isUtcZone(zone)) {
        z.m_kind = Kind::Utc;
        return z;
    }
    z.m_kind = Kind::Named;
    z.m_zone = zone;
    z.m_tzid = QString::fromUtf8(zone.id());
    return z;
}

EventZone EventZone::floating()
{
    EventZone z;
    z.m_kind = Kind::Floating;
    z.m_zone = LocalTime::systemZone();
    return z;
}

qint64 EventZone::toUtc(qint64 wall) const
{
    switch (m_kind) {
    case Kind::Utc:
        return wall;
    case Kind::Floating:
    case Kind::Named:
        return LocalTime::toUtcSecs(m_zone, wall);
    case Kind::Ical: {
        // This libical call expects local time, and the offset is seconds east of UTC: wall 12:00
        // at +3600 gives 11:00 UTC.
        icaltimetype t = Ical::fromFieldSecs(wall, false);
        int isDaylight = 0;
        return wall - icaltimezone_get_utc_offset(m_icalZone, &t, &isDaylight);
    }
    }
    return wall;
}

qint64 EventZone::toWall(qint64 utc) const
{
    switch (m_kind) {
    case Kind::Utc:
        return utc;
    case Kind::Floating:
    case Kind::Named:
        return LocalTime::toWallSecs(m_zone, utc);
    case Kind::Ical: {
        icaltimetype t = Ical::utcTime(utc);
        int isDaylight = 0;
        // The offset is looked up by UTC time here; the local-time variant used in toUtc could
        // pick the wrong side of a transition.
        return utc + icaltimezone_get_utc_offset_of_utc_time(m_icalZone, &t, &isDaylight);
    }
    }
    return utc;
}

icaltimetype EventZone::timeFor(qint64 utcSecs, bool isDate) const
{
    // Dates are taken in the system zone whatever this zone is: 23:00 UTC on 9 March becomes 10
    // March on a system at +1.
    if (isDate)
        return Ical::fromFieldSecs(LocalTime::toWallSecs(LocalTime::systemZone(), utcSecs), true);
    if (m_kind == Kind::Utc)
        return Ical::utcTime(utcSecs);
    return Ical::fromFieldSecs(toWall(utcSecs), false);
}

void EventZone::setTime(icalproperty *property, qint64 utcSecs, bool isDate) const
{
    // Old parameters go first, since a leftover VALUE=DATE or TZID would contradict the new value
    // or appear twice.
    icalproperty_remove_parameter_by_kind(property, ICAL_TZID_PARAMETER);
    icalproperty_remove_parameter_by_kind(property, ICAL_VALUE_PARAMETER);
    const icaltimetype t = timeFor(utcSecs, isDate);
    if (isDate) {
        icalproperty_set_value(property, icalvalue_new_date(t));
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    } else {
        icalproperty_set_value(property, icalvalue_new_datetime(t));
    }
    // A TZID that names no zone known here was read as floating, yet stays in the file as it was.
    if (!isDate && m_kind != Kind::Utc && !m_tzid.isEmpty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(m_tzid.toUtf8().constData()));
}

icaltimetype EventZone::untilFor(qint64 utcSecs, bool isDate) const
{
    if (isDate)
        return timeFor(utcSecs, true);
    // Tests isZoned rather than the kind, so a start with an unknown TZID, though read as
    // floating, still gets a UTC limit.
    if (isZoned())
        return Ical::utcTime(utcSecs);
    return timeFor(utcSecs, false);
}

} // namespace mirvo::platform
