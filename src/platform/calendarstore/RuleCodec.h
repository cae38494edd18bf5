#pragma once

#include "platform/calendarstore/EventZone.h"
#include "platform/calendarstore/Ical.h"
#include "platform/calendarstore/RecurrenceRule.h"

#include <QByteArray>

namespace mirvo::platform {

// RRULE values to and from RecurrenceRule.
class RuleCodec
{
public:
    // The rule of an RRULE; its UNTIL is read in the zone of the series' DTSTART.
    static RecurrenceRule read(const icalrecurrencetype &rule, const EventZone &zone, bool allDay);
    // The RRULE value text; UNTIL goes out in UTC (a date for an all-day series).
    static QByteArray write(const RecurrenceRule &rule, bool allDay);
};

} // namespace mirvo::platform
