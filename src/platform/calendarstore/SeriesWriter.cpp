/*
 * Edits the libical tree of a calendar file in place, from single VEVENT fields up to overrides,
 * exclusions and splits of a series. Small setters each deal with one kind of property or
 * component, and the public methods combine them. Times go in before the rule, because an UNTIL is
 * shaped after the DTSTART already in the VEVENT. addOverride, exclude, endBefore and splitOff
 * need a file with a master; exclude and endBefore free components that the file's items still
 * point to. In a split, SeriesSplit::carryLater has to read the old series before endBefore drops
 * its later overrides and exclusions.
 */
#include "platform/calendarstore/SeriesWriter.h"

#include "platform/calendarstore/EventZone.h"
#include "platform/calendarstore/RuleCodec.h"
#include "platform/calendarstore/ZoneDefinition.h"

#include <QDateTime>

#include <vector>

namespace mirvo::platform {

namespace {
// Changes the value in place, so that parameters such as LANGUAGE stay.
void setText(icalcomponent *vevent, icalproperty_kind kind, const QString &value)
{
    icalproperty *p = icalcomponent_get_first_property(vevent, kind);
    // An empty value removes the property altogether instead of leaving an empty line; a missing
    // one is created first, so that both cases end at the same set below.
    if (value.isEmpty() || !p) {
        Ical::removeAll(vevent, kind);
        if (value.isEmpty())
            return;
        p = icalproperty_new(kind);
        icalcomponent_add_property(vevent, p);
    }
    // libical copies the text, so the temporary UTF-8 buffer may end with the statement. A text
    // value also gets its commas, semicolons and line breaks escaped on output.
    icalproperty_set_value(p, icalvalue_new_text(value.toUtf8().constData()));
}

void setTime(icalcomponent *vcalendar, icalcomponent *vevent, icalproperty_kind kind, const QDateTime &at,
    bool allDay, const EventZone &zone)
{
    // A TZID needs its VTIMEZONE in the same VCALENDAR. An all-day value is a plain date and names
    // no zone.
    if (zone.kind() == EventZone::Kind::Named && !allDay)
        ZoneDefinition::ensureIn(vcalendar, zone.zone());
    // A new property starts without parameters, so a TZID or VALUE=DATE from the earlier form
    // cannot contradict the new value.
    icalproperty *p = icalproperty_new(kind);
    zone.setTime(p, at.toSecsSinceEpoch(), allDay);
    Ical::replace(vevent, kind, p);
}

// Drops every VALARM, whatever its action, and writes one DISPLAY alarm per offset; an empty list
// leaves the event without alarms. Offsets are seconds relative to the start, negative before it:
// -900 becomes the trigger -PT15M.
void setAlarms(icalcomponent *vevent, const QList<qint64> &offsets, const QString &title)
{
    Ical::removeAllComponents(vevent, ICAL_VALARM_COMPONENT);
    for (qint64 offset : offsets) {
        icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        // A null time tells libical that the trigger is the duration, not a fixed instant.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(int(offset));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        const QByteArray text = (title.isEmpty() ? QStringLiteral("Erinnerung") : title).toUtf8();
        icalcomponent_add_property(alarm, icalproperty_new_description(text.constData()));
        icalcomponent_add_component(vevent, alarm);
    }
}

// Rebuilds the whole list with address, name and status alone. Other parameters of the earlier
// lines, such as ROLE or RSVP, are not carried over, which is why applyFields calls this only when
// the attendees differ.
void setAttendees(icalcomponent *vevent, const QList<CalendarEvent::Attendee> &attendees)
{
    Ical::removeAll(vevent, ICAL_ATTENDEE_PROPERTY);
    for (const CalendarEvent::Attendee &a : attendees) {
        // The value of ATTENDEE is a URI, so the bare address needs its scheme.
        icalproperty *p = icalproperty_new_attendee(("mailto:" + a.email).toUtf8().constData());
        if (!a.name.isEmpty())
            icalproperty_add_parameter(p, icalparameter_new_cn(a.name.toUtf8().constData()));
        if (!a.status.isEmpty())
            icalproperty_set_parameter_from_string(p, "PARTSTAT", a.status.toUtf8().constData());
        icalcomponent_add_property(vevent, p);
    }
}

// The zone of the VEVENT's DTSTART as the file has it now.
EventZone startZone(icalcomponent *vcalendar, icalcomponent *vevent)
{
    // The form is read from the property itself, so a DTSTART written a moment ago already counts.
    // Without one, the zone for new events is used.
    icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    return p ? EventZone::of(p, icalproperty_get_dtstart(p), vcalendar) : EventZone::forWriting();
}

// The UNTIL goes in after the DTSTART, whose form it has to take.
void setRule(icalcomponent *vcalendar, icalcomponent *vevent, const RecurrenceRule &rule, bool allDay)
{
    icalrecurrencetype recur = icalrecurrencetype_from_string(RuleCodec::write(rule, allDay).constData());
    if (rule.until)
        recur.until = startZone(vcalendar, vevent).untilFor(rule.until->toSecsSinceEpoch(), allDay);
    Ical::replace(vevent, ICAL_RRULE_PROPERTY, icalproperty_new_rrule(recur));
}

// Sets the end of the series' RRULE in place, keeping parts the program does not model.
void setUntil(icalcomponent *vevent, const EventZone &zone, bool allDay, std::optional<qint64> untilUtc)
{
    // A VEVENT without an RRULE is left alone: there is no rule whose end could be set.
    icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
    if (!p)
        return;
    // libical hands the rule out by value, so the changed copy has to be put back at the end.
    icalrecurrencetype rule = icalproperty_get_rrule(p);
    // An RRULE may carry COUNT or UNTIL but not both. A null UNTIL then leaves the rule without an
    // end.
    rule.count = 0;
    rule.until = untilUtc ? zone.untilFor(*untilUtc, allDay) : icaltime_null_time();
    icalproperty_set_rrule(p, rule);
}

// Both rules are taken by value, so clearing their ends here does not reach the caller's.
bool sameExceptEnd(RecurrenceRule a, RecurrenceRule b)
{
    a.until.reset();
    b.until.reset();
    a.count = b.count = 0;
    return a == b;
}

std::optional<qint64> instantOf(const std::optional<QDateTime> &t)
{
    return t ? std::optional(t->toSecsSinceEpoch()) : std::nullopt;
}
} // namespace

IcalComponentPtr SeriesWriter::newCalendar()
{
    IcalComponentPtr vcal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    // iCalendar requires VERSION and PRODID in every VCALENDAR.
    icalcomponent_add_property(vcal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(vcal.get(), icalproperty_new_prodid("-//Mirvo//Mirvo Kalender//DE"));
    return vcal;
}

icalcomponent *SeriesWriter::addEvent(
    icalcomponent *vcalendar, const CalendarEvent &event, const QString &uid)
{
    icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
    // From here the VCALENDAR owns the VEVENT; the returned pointer is only borrowed and lives as
    // long as the calendar does.
    icalcomponent_add_component(vcalendar, vevent);
    // Without an original every field is written, DTSTART included, which setRule below reads for
    // the form of the UNTIL.
    applyFields(vcalendar, vevent, event, nullptr, EventZone::forWriting());
    if (event.recurrence)
        setRule(vcalendar, vevent, *event.recurrence, event.allDay);
    touch(vevent);
    return vevent;
}

EventZone SeriesWriter::timesZone(const SeriesFile &file)
{
    const SeriesFile::Item *master = file.master();
    return master && !master->zone.isZoned() ? EventZone::floating() : EventZone::forWriting();
}

void SeriesWriter::applyFields(icalcomponent *vcalendar, icalcomponent *vevent, const CalendarEvent &changed,
    const CalendarEvent *original, const EventZone &zone)
{
    if (!original || changed.title != original->title)
        setText(vevent, ICAL_SUMMARY_PROPERTY, changed.title);
    if (!original || changed.notes != original->notes)
        setText(vevent, ICAL_DESCRIPTION_PROPERTY, changed.notes);
    if (!original || changed.location != original->location)
        setText(vevent, ICAL_LOCATION_PROPERTY, changed.location);
    if (!original || changed.url != original->url) {
        // A URI value, not text: commas and semicolons stay as they are.
        Ical::removeAll(vevent, ICAL_URL_PROPERTY);
        if (!changed.url.isEmpty())
            icalcomponent_add_property(vevent, icalproperty_new_url(changed.url.toUtf8().constData()));
    }
    // Start, end and all-day flag are written together even if just one changed, because DTSTART
    // and DTEND must both be dates or both be times.
    const bool timesChanged = !original || changed.start != original->start || changed.end != original->end
        || changed.allDay != original->allDay;
    if (timesChanged) {
        setTime(vcalendar, vevent, ICAL_DTSTART_PROPERTY, changed.start, changed.allDay, zone);
        // A VEVENT may have DTEND or DURATION, not both, and the end is written as DTEND.
        Ical::removeAll(vevent, ICAL_DURATION_PROPERTY);
        setTime(vcalendar, vevent, ICAL_DTEND_PROPERTY, changed.end, changed.allDay, zone);
    }
    // Relative alarms keep their meaning when the times move; they are rewritten only when changed.
    if (!original || changed.alarmOffsets != original->alarmOffsets)
        setAlarms(vevent, changed.alarmOffsets, changed.title);
    if (!original || changed.attendees != original->attendees)
        setAttendees(vevent, changed.attendees);
}

void SeriesWriter::applyRule(icalcomponent *vcalendar, icalcomponent *vevent,
    const std::optional<RecurrenceRule> &rule, const std::optional<RecurrenceRule> &original, bool allDay)
{
    if (rule == original)
        return;
    // RDATEs would keep the event repeating without a rule, and EXDATEs would have nothing left to
    // exclude, so both go with it.
    if (!rule) {
        Ical::removeAll(vevent, ICAL_RRULE_PROPERTY);
        Ical::removeAll(vevent, ICAL_EXDATE_PROPERTY);
        Ical::removeAll(vevent, ICAL_RDATE_PROPERTY);
        return;
    }
    if (original && sameExceptEnd(*rule, *original)) {
        setUntil(vevent, startZone(vcalendar, vevent), allDay, instantOf(rule->until));
        return;
    }
    setRule(vcalendar, vevent, *rule, allDay);
}

icalcomponent *SeriesWriter::addOverride(
    icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc)
{
    const SeriesFile::Item &master = *file.master();
    // The clone keeps the UID, which ties the override to its series. It also keeps the master's
    // DTSTART and DTEND, so the occurrence's own times have to be written afterwards.
    icalcomponent *o = icalcomponent_new_clone(master.component);
    Ical::removeAll(o, ICAL_RRULE_PROPERTY);
    Ical::removeAll(o, ICAL_RDATE_PROPERTY);
    Ical::removeAll(o, ICAL_EXDATE_PROPERTY);
    Ical::removeAll(o, ICAL_EXRULE_PROPERTY);
    icalproperty *rid = icalproperty_new(ICAL_RECURRENCEID_PROPERTY);
    // The RECURRENCE-ID takes the zone and date form of the master's DTSTART and names the
    // original start, even if the override is moved later.
    master.zone.setTime(rid, occurrenceUtc, master.fields.allDay);
    icalcomponent_add_property(o, rid);
    icalcomponent_add_component(vcalendar, o);
    return o;
}

void SeriesWriter::exclude(icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc)
{
    const SeriesFile::Item &master = *file.master();
    if (const SeriesFile::Item *o = file.overrideAt(occurrenceUtc)) {
        // Removing only unlinks the component, so it has to be freed as well. The VCALENDAR passed
        // in must be the one that holds the file's components.
        icalcomponent_remove_component(vcalendar, o->component);
        icalcomponent_free(o->component);
    }
    icalproperty *ex = icalproperty_new(ICAL_EXDATE_PROPERTY);
    master.zone.setTime(ex, occurrenceUtc, master.fields.allDay);
    icalcomponent_add_property(master.component, ex);
    touch(master.component);
}

qint64 SeriesWriter::exdateUtc(const SeriesFile &file, icalproperty *exdate)
{
    // A timed EXDATE is read in its own zone, a date in that of the series. With a series zone one
    // hour ahead of UTC, the date 20 March gives 23:00 UTC on 19 March.
    const icaltimetype t = icalproperty_get_exdate(exdate);
    return t.is_date ? file.master()->zone.toUtc(Ical::fieldSecs(t))
                     : EventZone::of(exdate, t, file.calendar()).toUtc(Ical::fieldSecs(t));
}

void SeriesWriter::endBefore(icalcomponent *vcalendar, const SeriesFile &file, qint64 occurrenceUtc)
{
    const SeriesFile::Item &master = *file.master();
    // UNTIL is inclusive, so it has to lie before the occurrence: a timed split at 09:00:00 ends
    // the old series at 08:59:59.
    setUntil(master.component, master.zone, master.fields.allDay,
        occurrenceUtc - (master.fields.allDay ? 86400 : 1));
    for (const SeriesFile::Item &o : file.overrides()) {
        // The original start decides, not the override's own times: an earlier occurrence that was
        // moved past the split stays with the old series.
        if (*o.recurrenceIdUtc >= occurrenceUtc) {
            icalcomponent_remove_component(vcalendar, o.component);
            icalcomponent_free(o.component);
        }
    }
    // Collected first and removed afterwards, because libical keeps the position of this walk
    // inside the component and a removal would disturb it.
    std::vector<icalproperty *> later;
    for (icalproperty *p = icalcomponent_get_first_property(master.component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(master.component, ICAL_EXDATE_PROPERTY)) {
        // A date counts as midnight, so in a series at 09:00 a date EXDATE for the split day
        // itself stays.
        if (exdateUtc(file, p) >= occurrenceUtc)
            later.push_back(p);
    }
    for (icalproperty *p : later) {
        icalcomponent_remove_property(master.component, p);
        icalproperty_free(p);
    }
    touch(master.component);
}

IcalComponentPtr SeriesWriter::splitOff(
    const SeriesFile &file, const CalendarEvent &event, const QString &uid)
{
    const SeriesFile::Item &master = *file.master();
    IcalComponentPtr vcal = newCalendar();
    // Cloning brings along alarms, categories and unknown properties. What identifies, places or
    // repeats the old series is stripped next and written anew.
    icalcomponent *vevent = icalcomponent_new_clone(master.component);
    for (icalproperty_kind kind :
        { ICAL_UID_PROPERTY, ICAL_RECURRENCEID_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY,
            ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_RRULE_PROPERTY })
        Ical::removeAll(vevent, kind);
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_component(vcal.get(), vevent);
    // The original takes over the event's times, so applyFields compares only the other fields
    // with the master. The times are then written unconditionally, since the clone has lost its
    // DTSTART and DTEND.
    CalendarEvent original = master.fields;
    original.start = event.start;
    original.end = event.end;
    original.allDay = event.allDay;
    const EventZone zone = EventZone::forWriting();
    applyFields(vcal.get(), vevent, event, &original, zone);
    setTime(vcal.get(), vevent, ICAL_DTSTART_PROPERTY, event.start, event.allDay, zone);
    setTime(vcal.get(), vevent, ICAL_DTEND_PROPERTY, event.end, event.allDay, zone);
    if (event.recurrence) {
        // The later part repeats as the old series did: its RRULE goes over whole, with only its
        // end set anew, so that what the program does not model (an ordinal BYDAY such as 2MO,
        // WKST, BYHOUR) still shapes it. A rule made from the fields alone would lose those parts
        // and make "the second Monday" every Monday.
        icalproperty *rrule = icalcomponent_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (rrule && master.fields.recurrence
            && sameExceptEnd(*event.recurrence, *master.fields.recurrence)) {
            icalcomponent_add_property(vevent, icalproperty_new_rrule(icalproperty_get_rrule(rrule)));
            const std::optional<qint64> until = instantOf(event.recurrence->until);
            // The copied rule still has the old series' end. This replaces it, in the form of the
            // DTSTART written above.
            setUntil(vevent, startZone(vcal.get(), vevent), event.allDay, until);
            // setUntil cleared the COUNT, so it is put back here. If a series of 10 is split after
            // 4 occurrences, SeriesSplit::remainderRule gives 6 for this part.
            if (!until && event.recurrence->count > 0) {
                icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
                icalrecurrencetype rule = icalproperty_get_rrule(p);
                rule.count = event.recurrence->count;
                icalproperty_set_rrule(p, rule);
            }
        } else {
            setRule(vcal.get(), vevent, *event.recurrence, event.allDay);
        }
    }
    touch(vevent);
    return vcal;
}

void SeriesWriter::touch(icalcomponent *vevent)
{
    // Both stamps share one reading of the clock, in UTC as iCalendar requires for them.
    const icaltimetype now = Ical::utcTime(QDateTime::currentSecsSinceEpoch());
    Ical::replace(vevent, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(now));
    Ical::replace(vevent, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(now));
}

} // namespace mirvo::platform
