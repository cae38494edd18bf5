#include "platform/calendarstore/SeriesSplit.h"

#include "platform/calendarstore/SeriesWriter.h"
#include "platform/calendarstore/ZoneDefinition.h"

#include <algorithm>
#include <utility>

namespace mirvo::platform {

namespace {
// The wall-clock start, on the old series' clock, of the occurrence an EXDATE or RECURRENCE-ID
// names. A date in a timed series names that day's occurrence, at the series' time of day.
qint64 namedWall(const SeriesFile::Item &master, const icaltimetype &named, qint64 namedUtc)
{
    if (named.is_date && !master.fields.allDay)
        return Ical::fieldSecs(named) + (master.startWall % 86400 + 86400) % 86400;
    return master.zone.toWall(namedUtc);
}
} // namespace

std::optional<RecurrenceRule> SeriesSplit::remainderRule(const SeriesFile &old,
    const std::optional<RecurrenceRule> &rule, const std::optional<RecurrenceRule> &asHandedOut,
    qint64 occurrenceUtc)
{
    if (!rule || rule->count <= 0 || rule->until || (asHandedOut && asHandedOut->count != rule->count))
        return rule;
    // COUNT counts what the rule puts out, excluded occurrences too, so the old part used up every
    // occurrence before the split whether the user saw it or not.
    RecurrenceRule rest = *rule;
    rest.count = std::max(1, rule->count - old.ruleCountBefore(occurrenceUtc));
    return rest;
}

void SeriesSplit::carryLater(const SeriesFile &old, SeriesFile &fresh, qint64 occurrenceUtc)
{
    const SeriesFile::Item *from = old.master();
    const SeriesFile::Item *to = fresh.master();
    if (!from || !to)
        return;
    // The new series starts where the edit put the split occurrence; an occurrence some days and
    // hours after it in the old series is the one the same time after the new start (09:00 moved to
    // 10:00: the exception for the 20th at 09:00 now names the 20th at 10:00).
    const qint64 splitWall = from->zone.toWall(occurrenceUtc);
    // Where an exception of the old series lands in the new one. None for one before the split (the
    // old series keeps it), for the split occurrence itself (the edit rewrote it as the new series'
    // first), and for one that names no occurrence of the new series: the edit moved the series to
    // another day or changed its rule under it, so the exception refers to nothing any more.
    const auto landing = [&](qint64 namedUtc, const icaltimetype &named) -> std::optional<qint64> {
        if (namedUtc <= occurrenceUtc)
            return std::nullopt;
        const qint64 utc = to->zone.toUtc(to->startWall + namedWall(*from, named, namedUtc) - splitWall);
        if (utc == to->startUtc || !fresh.generates(utc))
            return std::nullopt;
        return utc;
    };

    bool excluded = false;
    for (icalproperty *p = icalcomponent_get_first_property(from->component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(from->component, ICAL_EXDATE_PROPERTY)) {
        if (const auto at = landing(SeriesWriter::exdateUtc(old, p), icalproperty_get_exdate(p))) {
            icalproperty *ex = icalproperty_new(ICAL_EXDATE_PROPERTY);
            to->zone.setTime(ex, *at, to->fields.allDay);
            icalcomponent_add_property(to->component, ex);
            excluded = true;
        }
    }
    if (excluded)
        SeriesWriter::touch(to->component);

    // An override keeps its own times and fields: only what it refers to moves with the series.
    for (const SeriesFile::Item &o : old.overrides()) {
        icalproperty *rid = icalcomponent_get_first_property(o.component, ICAL_RECURRENCEID_PROPERTY);
        const auto at = landing(*o.recurrenceIdUtc, icalproperty_get_recurrenceid(rid));
        if (!at)
            continue;
        icalcomponent *copy = icalcomponent_new_clone(o.component);
        icalcomponent_set_uid(copy, fresh.uid().toUtf8().constData());
        to->zone.setTime(
            icalcomponent_get_first_property(copy, ICAL_RECURRENCEID_PROPERTY), *at, to->fields.allDay);
        // khal matches an override to its occurrence only when both are floating or both carry a
        // zone: a floating override of a floating series that the split wrote with zoned times
        // takes the new form, at the same instants.
        if (!o.fields.allDay && !to->fields.allDay && o.zone.isZoned() != to->zone.isZoned()) {
            if (to->zone.kind() == EventZone::Kind::Named)
                ZoneDefinition::ensureIn(fresh.calendar(), to->zone.zone());
            for (const auto &[kind, utc] :
                { std::pair(ICAL_DTSTART_PROPERTY, o.startUtc), std::pair(ICAL_DTEND_PROPERTY, o.endUtc) })
                if (icalproperty *p = icalcomponent_get_first_property(copy, kind))
                    to->zone.setTime(p, utc, false);
        }
        SeriesWriter::touch(copy);
        ZoneDefinition::copyUsed(old.calendar(), fresh.calendar(), copy);
        icalcomponent_add_component(fresh.calendar(), copy);
    }
}

} // namespace mirvo::platform
