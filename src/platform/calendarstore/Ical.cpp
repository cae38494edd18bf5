/*
 * Wraps libical's C interface for the calendar code: parsing and serializing with clear ownership,
 * turning time fields into plain seconds and back, and removing or replacing children of a
 * component. The seconds are a bare reading of the fields, with no zone applied; EventZone does
 * the shifting.
 */
#include "platform/calendarstore/Ical.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <vector>

namespace mirvo::platform {

IcalComponentPtr Ical::parseCalendar(const QByteArray &bytes)
{
    IcalComponentPtr root(icalparser_parse_string(bytes.constData()));
    if (!root)
        return {};
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT)
        return root;
    if (icalcomponent *inner = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
        // Detach before wrapping: root frees whatever is still attached to it on return, which
        // would leave the result dangling.
        icalcomponent_remove_component(root.get(), inner);
        return IcalComponentPtr(inner);
    }
    return {};
}

QByteArray Ical::serialize(icalcomponent *component)
{
    // The _r variant hands over a buffer the caller must free, so the text is copied into out
    // first.
    char *s = icalcomponent_as_ical_string_r(component);
    if (!s)
        return {};
    QByteArray out(s);
    icalmemory_free_buffer(s);
    return out;
}

QString Ical::tzid(icalproperty *property)
{
    icalparameter *p = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return p ? text(icalparameter_get_tzid(p)) : QString();
}

qint64 Ical::fieldSecs(const icaltimetype &t)
{
    const QDate date(t.year, t.month, t.day);
    const QTime time = t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second);
    // Any zone in t is ignored. A time of day that QTime rejects counts as midnight.
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

icaltimetype Ical::fromFieldSecs(qint64 secs, bool isDate)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
    // Starting from the null time leaves zone unset, so the result is floating. For example, 90061
    // gives 2 January 1970, 01:01:01.
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    if (isDate) {
        t.is_date = 1;
    } else {
        t.hour = dt.time().hour();
        t.minute = dt.time().minute();
        t.second = dt.time().second();
    }
    return t;
}

icaltimetype Ical::utcTime(qint64 utcSecs)
{
    icaltimetype t = fromFieldSecs(utcSecs, false);
    // The zone marks the value as UTC, so it is written with "Z"; the fields need no shift.
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

void Ical::removeAll(icalcomponent *component, icalproperty_kind kind)
{
    // Collected first, because removing a property while walking would disturb the iterator kept
    // inside the component. Removal only detaches, hence the separate free.
    std::vector<icalproperty *> doomed;
    for (icalproperty *p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        doomed.push_back(p);
    for (icalproperty *p : doomed) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

void Ical::removeAllComponents(icalcomponent *component, icalcomponent_kind kind)
{
    std::vector<icalcomponent *> doomed;
    for (icalcomponent *c = icalcomponent_get_first_component(component, kind); c;
         c = icalcomponent_get_next_component(component, kind))
        doomed.push_back(c);
    for (icalcomponent *c : doomed) {
        icalcomponent_remove_component(component, c);
        icalcomponent_free(c);
    }
}

void Ical::replace(icalcomponent *component, icalproperty_kind kind, icalproperty *property)
{
    // The new property must not already belong to this component, or it would be freed here before
    // being added.
    removeAll(component, kind);
    icalcomponent_add_property(component, property);
}

} // namespace mirvo::platform
