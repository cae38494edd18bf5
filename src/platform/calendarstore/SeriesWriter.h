#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/EventZone.h"
#include "platform/calendarstore/Ical.h"
#include "platform/calendarstore/SeriesFile.h"

#include <QString>

#include <optional>

namespace mirvo::platform {

// Changes to the VCALENDAR of one series file. Only what the caller changed is written; every other
// property and component (unknown ones included) stays as the file had it.
class SeriesWriter
{
public:
    static IcalComponentPtr newCalendar();
    // Adds a VEVENT for the event under the UID and returns it.
    static icalcomponent *addEvent(icalcomponent *vcalendar, const CalendarEvent &event, const QString &uid);
    // The zone times written into the series' VEVENTs go in. A series written with floating times
    // (or dates) keeps them floating: khal matches an override to its occurrence only when both
    // are floating or both carry a zone.
    static EventZone timesZone(const SeriesFile &file);
    // Writes the fields of `changed` that differ from `original` (every field without an original),
    // times in the given zone.
    static void applyFields(icalcomponent *vcalendar, icalcomponent *vevent, const CalendarEvent &changed,
        const CalendarEvent *original, const EventZone &zone);
    // Sets, changes or removes the RRULE, its UNTIL in the form of the VEVENT's DTSTART. A change of
    // the end alone keeps the rule's other parts.
    static void applyRule(icalcomponent *vcalendar, icalcomponent *vevent,
        const std::optional<RecurrenceRule> &rule, const std::optional<RecurrenceRule> &original,
        bool allDay);
    // An override for the occurrence (a copy of the master without its repetition).
    static icalcomponent *addOverride(icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc);
    // Leaves the occurrence out: an EXDATE, and its override removed.
    static void exclude(icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc);
    // The instant an EXDATE of the series names (midnight of the day for a date).
    static qint64 exdateUtc(const SeriesFile &file, icalproperty *exdate);
    // Ends the series before the occurrence and drops overrides and exclusions from it on.
    static void endBefore(icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc);
    // A new series file's VCALENDAR that carries the master's other properties under a new UID, with
    // the event's rule as it stands (see SeriesSplit for what else the new series takes over).
    static IcalComponentPtr splitOff(const SeriesFile &file, const CalendarEvent &event, const QString &uid);
    // DTSTAMP and LAST-MODIFIED of a changed VEVENT.
    static void touch(icalcomponent *vevent);
};

} // namespace mirvo::platform
