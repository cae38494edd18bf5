#pragma once

#include "platform/calendarstore/Ical.h"

#include <QTimeZone>

namespace mirvo::platform {

// A short VTIMEZONE for a zone: the rules in force this year, not the zone's history, so that peers
// (khal among them) read local times right without a century of transitions in every file. Its TZID
// is the zone's IANA name, exactly as the TZID parameters of the times name it.
class ZoneDefinition
{
public:
    static IcalComponentPtr vtimezone(const QTimeZone &zone, int year);
    // Adds the zone's VTIMEZONE to the VCALENDAR unless one with that TZID is there already.
    static void ensureIn(icalcomponent *vcalendar, const QTimeZone &zone);
    // Copies into `to` the VTIMEZONEs of `from` that the VEVENT's times name and `to` lacks.
    static void copyUsed(icalcomponent *from, icalcomponent *to, icalcomponent *vevent);
};

} // namespace mirvo::platform
