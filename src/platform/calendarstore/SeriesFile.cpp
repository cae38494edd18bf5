/*
 * Reads the bytes of a calendar file with libical and answers which events fall where. parse()
 * picks a master event, the overrides with its UID, and the rule, EXDATE and RDATE values; items
 * point into the component tree that m_calendar owns. A RuleExpansion, made on first use, gives
 * starts as wall-clock times, and these are turned into instants in the master's zone before they
 * are compared with UNTIL, exclusions, overrides or a query. eventFor() and stamped() build the
 * events handed out. warnings() knows only of expansion problems met so far, so it belongs after
 * the queries.
 */
#include "platform/calendarstore/SeriesFile.h"

#include "platform/calendarstore/LocalTime.h"
#include "platform/calendarstore/RuleCheck.h"
#include "platform/calendarstore/RuleCodec.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace mirvo::platform {

namespace {
QString parameter(icalproperty *p, const char *name)
{
    // The _r variant hands its buffer to the caller, so the text is copied out before the buffer
    // is freed.
    char *s = icalproperty_get_parameter_as_string_r(p, name);
    if (!s)
        return {};
    QString out = QString::fromUtf8(s);
    icalmemory_free_buffer(s);
    return out;
}

// Offsets are seconds from the start, negative before it: -PT15M gives -900, and so does an
// absolute trigger a quarter of an hour before startUtc. A VALARM without TRIGGER is left out.
QList<qint64> alarmsOf(icalcomponent *vevent, qint64 startUtc)
{
    QList<qint64> out;
    for (icalcomponent *a = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        if (!icaltime_is_null_time(trigger.time))
            out.append(Ical::fieldSecs(trigger.time) - startUtc);
        else
            out.append(icaldurationtype_as_int(trigger.duration));
    }
    return out;
}

QList<CalendarEvent::Attendee> attendeesOf(icalcomponent *vevent)
{
    QList<CalendarEvent::Attendee> out;
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ATTENDEE_PROPERTY)) {
        CalendarEvent::Attendee a;
        a.email = Ical::text(icalproperty_get_attendee(p));
        if (a.email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            a.email = a.email.mid(7);
        a.name = parameter(p, "CN");
        a.status = parameter(p, "PARTSTAT");
        out.append(a);
    }
    return out;
}

// The RRULE libical could not read: it drops the property and leaves an X-LIC-ERROR in its place
// ("Can't parse as RECUR value in RRULE property. Removing entire property: <value>").
std::optional<QString> unreadableRule(icalcomponent *vevent)
{
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_XLICERROR_PROPERTY)) {
        const QString error = Ical::text(icalproperty_get_xlicerror(p));
        if (!error.contains(QLatin1String("RRULE")))
            continue;
        // A message without the separator still means an unreadable rule, so it gives an empty
        // string; nullopt is kept for no such error at all.
        const qsizetype colon = error.lastIndexOf(QLatin1String(": "));
        return colon < 0 ? QString() : error.mid(colon + 2).trimmed();
    }
    return std::nullopt;
}

// The instant of a DATE or DATE-TIME property value.
qint64 instantOf(icalproperty *p, const icaltimetype &t, icalcomponent *vcalendar)
{
    // A DATE carries no zone and is taken as midnight in the system zone.
    if (t.is_date)
        return LocalTime::toUtcSecs(LocalTime::systemZone(), Ical::fieldSecs(t));
    return EventZone::of(p, t, vcalendar).toUtc(Ical::fieldSecs(t));
}

std::optional<SeriesFile::Item> readItem(icalcomponent *vevent, icalcomponent *vcalendar)
{
    icalproperty *dtstart = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    if (!dtstart)
        return std::nullopt;
    SeriesFile::Item item;
    item.component = vevent;
    const icaltimetype start = icalproperty_get_dtstart(dtstart);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return std::nullopt;
    item.zone = EventZone::of(dtstart, start, vcalendar);
    item.fields.allDay = start.is_date;
    item.startWall = Ical::fieldSecs(start);
    item.startUtc = item.zone.toUtc(item.startWall);

    if (icalproperty *dtend = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(dtend);
        item.endUtc = instantOf(dtend, end, vcalendar);
        // All-day lengths are measured on the wall clock, others as elapsed time. An all-day event
        // on the day the clocks go forward has 86400 here although endUtc is 23 hours after
        // startUtc; endOf() relies on this difference.
        item.wallLength = start.is_date ? Ical::fieldSecs(end) - item.startWall : item.endUtc - item.startUtc;
    } else if (icalproperty *duration = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY)) {
        item.wallLength = icaldurationtype_as_int(icalproperty_get_duration(duration));
        item.endUtc = start.is_date ? item.zone.toUtc(item.startWall + item.wallLength)
                                    : item.startUtc + item.wallLength;
    } else {
        item.wallLength = start.is_date ? 86400 : 0;
        item.endUtc = start.is_date ? item.zone.toUtc(item.startWall + 86400) : item.startUtc;
    }
    // An end before the start is pulled up to it, so that endOf() and collect() do not work with a
    // negative length.
    if (item.endUtc < item.startUtc) {
        item.endUtc = item.startUtc;
        item.wallLength = 0;
    }

    item.fields.title = Ical::text(icalcomponent_get_summary(vevent));
    item.fields.notes = Ical::text(icalcomponent_get_description(vevent));
    item.fields.location = Ical::text(icalcomponent_get_location(vevent));
    if (icalproperty *url = icalcomponent_get_first_property(vevent, ICAL_URL_PROPERTY))
        item.fields.url = Ical::text(icalproperty_get_url(url));
    item.fields.alarmOffsets = alarmsOf(vevent, item.startUtc);
    item.fields.attendees = attendeesOf(vevent);
    // The start the occurrence has in the series, not the one it was moved to; overrideAt() finds
    // overrides by it.
    if (icalproperty *rid = icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY))
        item.recurrenceIdUtc = instantOf(rid, icalproperty_get_recurrenceid(rid), vcalendar);
    // A cancelled override is kept as an item, because it still has to hide the occurrence the
    // rule generates.
    if (icalproperty *status = icalcomponent_get_first_property(vevent, ICAL_STATUS_PROPERTY))
        item.cancelled = icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    return item;
}
} // namespace

// Returns null when the bytes give no calendar or neither a master nor an override can be read.
// The events are gone through for the master first, since it fixes the UID the overrides must
// share and may stand after them.
std::unique_ptr<SeriesFile> SeriesFile::parse(
    const QByteArray &bytes, const QString &calendarIdentifier, const QString &fileName)
{
    std::unique_ptr<SeriesFile> file(new SeriesFile);
    file->m_calendar = Ical::parseCalendar(bytes);
    if (!file->m_calendar)
        return nullptr;
    file->m_calendarIdentifier = calendarIdentifier;
    file->m_localIdentifier = calendarIdentifier + u'/' + fileName;
    icalcomponent *vcal = file->m_calendar.get();

    // libical keeps the position of such a walk inside the component, so the events are listed
    // first; another walk over vcal while one is being read could disturb the loop.
    std::vector<icalcomponent *> events;
    for (icalcomponent *c = icalcomponent_get_first_component(vcal, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(vcal, ICAL_VEVENT_COMPONENT))
        events.push_back(c);
    for (icalcomponent *c : events) {
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            file->m_master = readItem(c, vcal);
            if (file->m_master)
                break;
        }
    }
    if (file->m_master)
        file->m_uid = Ical::text(icalcomponent_get_uid(file->m_master->component));
    for (icalcomponent *c : events) {
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const QString uid = Ical::text(icalcomponent_get_uid(c));
        // Without a UID from a master the first override supplies it, and overrides with another
        // UID are skipped below.
        if (file->m_uid.isEmpty())
            file->m_uid = uid;
        if (uid != file->m_uid)
            continue;
        if (auto item = readItem(c, vcal))
            file->m_overrides.push_back(std::move(*item));
    }
    if (!file->m_master && file->m_overrides.empty())
        return nullptr;
    // A folder of a calendar holds one event or series per file; a file of some other make (an
    // export of a whole calendar) shows its first series and says what it leaves out.
    QSet<QString> uids;
    qsizetype others = 0;
    for (icalcomponent *c : events) {
        const QString uid = Ical::text(icalcomponent_get_uid(c));
        uids.insert(uid);
        others += uid != file->m_uid;
    }
    if (uids.size() > 1) {
        const Item &shown = file->m_master ? *file->m_master : file->m_overrides.front();
        // Title and UID go in together, after the numbers: put in one at a time, a title
        // containing %4 would have the UID written into it.
        file->m_otherEvents = QStringLiteral("enthält Termine mit %1 verschiedenen UIDs; gezeigt wird nur "
                                             "„%3“ (UID %4), %2 weitere Termine nicht (ein Kalenderordner "
                                             "hält jeden Termin in einer eigenen Datei).")
                                  .arg(uids.size())
                                  .arg(others)
                                  .arg(shown.fields.title, file->m_uid);
    }

    if (file->m_master) {
        Item &m = *file->m_master;
        icalcomponent *c = m.component;
        if (icalproperty *rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(rrule);
            m.fields.recurrence = RuleCodec::read(rule, m.zone, m.fields.allDay);
            if (m.fields.recurrence->until)
                file->m_untilUtc = m.fields.recurrence->until->toSecsSinceEpoch();
            file->m_ruleText = Ical::text(icalproperty_get_value_as_string(rrule));
            // startWall holds wall-clock seconds counted as if in UTC, so reading it in UTC gives
            // the local date unshifted.
            const QDate startDate = QDateTime::fromSecsSinceEpoch(m.startWall, QTimeZone::utc()).date();
            // A problem found here makes expansion() leave the rule unrun, with DTSTART as its
            // only start.
            if (const QString problem = RuleCheck::problem(rule, m.fields.allDay, startDate);
                !problem.isEmpty())
                file->m_ruleProblem = QStringLiteral("Wiederholung „%1“ nicht ausgewertet: %2; gezeigt wird "
                                                     "nur der erste Termin.")
                                          .arg(file->m_ruleText, problem);
        } else if (const std::optional<QString> unread = unreadableRule(c)) {
            file->m_ruleProblem
                = QStringLiteral("Wiederholungsregel unlesbar („%1“); gezeigt wird nur der erste Termin.")
                      .arg(*unread);
        }
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype t = icalproperty_get_exdate(p);
            // A DATE in a timed series excludes whatever starts on that day; other values must
            // meet a start to the second.
            if (t.is_date && !m.fields.allDay)
                file->m_exdateDays.insert(QDate(t.year, t.month, t.day));
            else
                file->m_exdates.insert(instantOf(p, t, vcal));
        }
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            // Kept as wall time in the master's zone, whatever zone the RDATE names, to be
            // comparable with the rule's starts.
            if (!icaltime_is_null_time(rdate.time))
                file->m_rdateWalls.push_back(m.zone.toWall(instantOf(p, rdate.time, vcal)));
        }
        std::sort(file->m_rdateWalls.begin(), file->m_rdateWalls.end());
    }
    return file;
}

namespace {
// Attaches a copy of the event as it was read. asRead is cleared first, or each copy would hold on
// to an earlier one.
CalendarEvent stamped(CalendarEvent e)
{
    e.asRead.reset();
    e.asRead = std::make_shared<const CalendarEvent>(e);
    return e;
}
} // namespace

// Serves the master and the overrides. The recurrence comes from the master for both, and
// occurrenceUtc is the place in the series, so a moved occurrence has an occurrenceDate that
// differs from its start.
CalendarEvent SeriesFile::eventFor(
    const Item &item, std::optional<qint64> occurrenceUtc, const QTimeZone &zone) const
{
    CalendarEvent e = item.fields;
    e.calendarIdentifier = m_calendarIdentifier;
    e.localIdentifier = m_localIdentifier;
    e.externalIdentifier = m_uid;
    e.start = QDateTime::fromSecsSinceEpoch(item.startUtc, zone);
    e.end = QDateTime::fromSecsSinceEpoch(item.endUtc, zone);
    if (m_master)
        e.recurrence = m_master->fields.recurrence;
    if (occurrenceUtc)
        e.occurrenceDate = QDateTime::fromSecsSinceEpoch(*occurrenceUtc, zone);
    e.detached = item.recurrenceIdUtc.has_value();
    return e;
}

CalendarEvent SeriesFile::instance(qint64 startUtc, const QTimeZone &zone) const
{
    // Fills in the master's own start and end, which the next lines replace with those of the
    // occurrence.
    CalendarEvent e = eventFor(*m_master, startUtc, zone);
    e.start = e.occurrenceDate;
    e.end = QDateTime::fromSecsSinceEpoch(endOf(startUtc), zone);
    e.detached = false;
    return e;
}

// An all-day length is added on the wall clock so that the end stays at midnight: on the day the
// clocks go forward that is 82800 seconds later, not 86400.
qint64 SeriesFile::endOf(qint64 occurrenceUtc) const
{
    const Item &m = *m_master;
    return m.fields.allDay ? m.zone.toUtc(m.zone.toWall(occurrenceUtc) + m.wallLength)
                           : occurrenceUtc + m.wallLength;
}

// The range is half open: an event that ends at fromUtc or starts at toUtc is outside. The second
// case lets in an event of zero length at fromUtc, which endUtc > fromUtc alone would lose.
bool SeriesFile::overlaps(qint64 startUtc, qint64 endUtc, qint64 fromUtc, qint64 toUtc)
{
    return startUtc < toUtc && (endUtc > fromUtc || (startUtc == endUtc && startUtc >= fromUtc));
}

bool SeriesFile::excluded(qint64 occurrenceUtc) const
{
    if (m_exdates.contains(occurrenceUtc))
        return true;
    // parse() stores excluded days only along with a master, so m_master is set whenever this
    // branch runs.
    if (!m_exdateDays.isEmpty()) {
        const QDate day
            = QDateTime::fromSecsSinceEpoch(m_master->zone.toWall(occurrenceUtc), QTimeZone::utc()).date();
        return m_exdateDays.contains(day);
    }
    return false;
}

// Finds cancelled overrides too, which lets collect() hide their occurrences. Of several for one
// start the first in the file wins.
const SeriesFile::Item *SeriesFile::overrideAt(qint64 occurrenceUtc) const
{
    for (const Item &o : m_overrides)
        if (o.recurrenceIdUtc == occurrenceUtc)
            return &o;
    return nullptr;
}

// Tells whether DTSTART, the rule or an RDATE has a start at this instant; EXDATE and overrides
// are not considered. DTSTART counts even if the rule would not select it, and UNTIL, itself
// included, limits RDATEs as well.
bool SeriesFile::generates(qint64 occurrenceUtc) const
{
    if (!m_master)
        return false;
    const Item &m = *m_master;
    if (!isRecurring() || occurrenceUtc == m.startUtc)
        return occurrenceUtc == m.startUtc;
    if (m_untilUtc && occurrenceUtc > *m_untilUtc)
        return false;
    // Occurrences are wall-clock times; one the clock skips starts at the next existing instant, so
    // the walls are compared by the instants they stand for.
    const qint64 wall = m.zone.toWall(occurrenceUtc);
    const auto startsThen = [&](qint64 w) { return m.zone.toUtc(w) == occurrenceUtc; };
    // A skipped wall time differs from the one worked out above, hence a window of a day either
    // side. The vector may hold more than this window from earlier queries, so the window is
    // searched for.
    const std::vector<qint64> &walls = expansion().cover(wall - 86400, wall + 86400);
    for (auto it = std::lower_bound(walls.begin(), walls.end(), wall - 86400);
         it != walls.end() && *it <= wall + 86400; ++it)
        if (startsThen(*it))
            return true;
    return std::any_of(m_rdateWalls.begin(), m_rdateWalls.end(), startsThen);
}

// Counts the rule's starts before the instant: in a daily series from 1 May the one on 4 May gives
// 3. Excluded and overridden starts count, RDATEs do not. The expansion must begin at DTSTART, or
// early starts would be missing from the count.
int SeriesFile::ruleCountBefore(qint64 occurrenceUtc) const
{
    if (!isRecurring())
        return 0;
    const Item &m = *m_master;
    const std::vector<qint64> &walls = expansion().coverFromStart(m.zone.toWall(occurrenceUtc) + 86400);
    // The binary search relies on toUtc() keeping the ascending order of the walls.
    const auto before = std::partition_point(
        walls.begin(), walls.end(), [&](qint64 w) { return m.zone.toUtc(w) < occurrenceUtc; });
    return int(before - walls.begin());
}

// Kept after first use, so that later queries build on starts already expanded; const callers
// therefore change shared state.
RuleExpansion &SeriesFile::expansion() const
{
    if (!m_expansion) {
        const Item &m = *m_master;
        icalproperty *rrule = icalcomponent_get_first_property(m.component, ICAL_RRULE_PROPERTY);
        // UNTIL is checked against instants; the iterator only needs to stop a day after it.
        const std::optional<qint64> stopWall
            = m_untilUtc ? std::optional(m.zone.toWall(*m_untilUtc) + 86400) : std::nullopt;
        m_expansion = std::make_unique<RuleExpansion>(
            icalproperty_get_rrule(rrule), m.startWall, m.fields.allDay, stopWall, m_ruleProblem.isEmpty());
    }
    return *m_expansion;
}

QStringList SeriesFile::warnings() const
{
    QStringList out;
    if (!m_otherEvents.isEmpty())
        out << m_otherEvents;
    // A rule that was not run cannot also be run in part, so at most one of the two messages
    // appears.
    if (!m_ruleProblem.isEmpty())
        out << m_ruleProblem;
    else if (m_expansion && !m_expansion->problem().isEmpty())
        out << QStringLiteral("Wiederholung „%1“ nur zum Teil ausgewertet: %2.")
                   .arg(m_ruleText, m_expansion->problem());
    return out;
}

namespace {
// More than one occurrence a day, or steps below a day: expanding only the few days around a query
// may then already take more steps than one expansion is allowed, and end in a warning.
bool severalADay(const icalrecurrencetype &rule)
{
    const auto several = [](const short *values) {
        return values[0] != ICAL_RECURRENCE_ARRAY_MAX && values[1] != ICAL_RECURRENCE_ARRAY_MAX;
    };
    // Two entries are enough: BYHOUR=9,17 counts as several, BYHOUR=9 does not.
    return RuleCheck::belowDaily(rule) || several(rule.by_hour) || several(rule.by_minute)
        || several(rule.by_second);
}
} // namespace

// Gives the span in which the file can have events, where possible without running the rule.
// alwaysRead marks files for which the span is not enough: those with other events or a rule
// problem, with several starts a day, or with an expansion that hits a bound.
SeriesFile::Reach SeriesFile::reach() const
{
    Reach r;
    // The range starts inside out, so that the first take() sets both ends.
    r.firstUtc = std::numeric_limits<qint64>::max();
    r.lastUtc = std::numeric_limits<qint64>::min();
    r.alwaysRead = !m_otherEvents.isEmpty() || !m_ruleProblem.isEmpty();
    const auto take = [&r](qint64 startUtc, qint64 endUtc) {
        r.firstUtc = std::min(r.firstUtc, startUtc);
        r.lastUtc = std::max(r.lastUtc, endUtc);
    };
    for (const Item &o : m_overrides)
        take(o.startUtc, o.endUtc);
    if (!m_master)
        return r;
    const Item &m = *m_master;
    take(m.startUtc, m.endUtc);
    if (!isRecurring() || !m_ruleProblem.isEmpty())
        return r;
    for (qint64 wall : m_rdateWalls) {
        const qint64 utc = m.zone.toUtc(wall);
        take(utc, endOf(utc));
    }
    const icalrecurrencetype rule
        = icalproperty_get_rrule(icalcomponent_get_first_property(m.component, ICAL_RRULE_PROPERTY));
    if (severalADay(rule)) {
        r.alwaysRead = true;
        return r;
    }
    // The expansion begins near the asked range when it may (see RuleExpansion): then only the
    // occurrences around the range are looked at, and UNTIL bounds the series. A rule with COUNT
    // (or one that must be expanded from its start) is followed from DTSTART to its end here, the
    // way a query after its end would follow it.
    const bool fromStartOnly
        = rule.count != 0 || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.rscale != nullptr;
    if (!fromStartOnly && !m_untilUtc) {
        r.lastUtc = Reach::kOpenEnd;
        return r;
    }
    if (!fromStartOnly) {
        // UNTIL stands in for the last start, which spares running the rule; max() keeps a later
        // override or RDATE.
        r.lastUtc = std::max(r.lastUtc, *m_untilUtc + m.wallLength);
        return r;
    }
    if (rule.count == 0 && !m_untilUtc) {
        // Without end; where its expansion can run into the bounds, every query is in reach anyway.
        r.lastUtc = Reach::kOpenEnd;
        return r;
    }
    const std::optional<qint64> stopWall
        = m_untilUtc ? std::optional(m.zone.toWall(*m_untilUtc) + 86400) : std::nullopt;
    // A separate expansion, dropped afterwards: a run to the end of the series would otherwise
    // fill the one queries share and could put its problem into warnings().
    RuleExpansion whole(rule, m.startWall, m.fields.allDay, stopWall);
    // The limit lies far beyond real dates, yet days can still be added to it without overflowing
    // qint64.
    const std::vector<qint64> &walls = whole.coverFromStart(std::numeric_limits<qint64>::max() / 4);
    if (!whole.problem().isEmpty())
        r.alwaysRead = true;
    else if (!walls.empty())
        take(m.zone.toUtc(walls.back()), endOf(m.zone.toUtc(walls.back())));
    return r;
}

// Appends to out without clearing it. Starts of the rule and RDATEs pass through consider(), while
// overrides are chosen by their own times.
void SeriesFile::collect(qint64 fromUtc, qint64 toUtc, const QTimeZone &zone, QList<CalendarEvent> &out) const
{
    if (!m_master) {
        for (const Item &o : m_overrides)
            if (!o.cancelled && overlaps(o.startUtc, o.endUtc, fromUtc, toUtc))
                out.append(stamped(eventFor(o, o.recurrenceIdUtc, zone)));
        return;
    }
    const Item &m = *m_master;
    if (!isRecurring()) {
        if (overlaps(m.startUtc, m.endUtc, fromUtc, toUtc))
            out.append(single(zone));
        return;
    }
    // Two days of slack either side cover any zone offset; the length reaches back to occurrences
    // that began earlier and still run.
    const qint64 lowWall = m.zone.toWall(fromUtc) - m.wallLength - 2 * 86400;
    const qint64 highWall = m.zone.toWall(toUtc) + 2 * 86400;
    // This refers to the expansion's own vector, so cover() must not be called again until the
    // loops below are done with it.
    const std::vector<qint64> &walls = expansion().cover(lowWall, highWall);
    std::vector<qint64> starts;
    const auto consider = [&](qint64 wall) {
        const qint64 utc = m.zone.toUtc(wall);
        // DTSTART shows even when it lies after UNTIL. A start with an override is dropped here,
        // cancelled or not.
        if ((m_untilUtc && utc > *m_untilUtc && wall != m.startWall) || excluded(utc) || overrideAt(utc))
            return;
        if (overlaps(utc, endOf(utc), fromUtc, toUtc))
            starts.push_back(utc);
    };
    for (auto it = std::lower_bound(walls.begin(), walls.end(), lowWall);
         it != walls.end() && *it <= highWall; ++it)
        consider(*it);
    // An RDATE that repeats a start of the rule must not show twice.
    for (qint64 w : m_rdateWalls)
        if (w >= lowWall && w <= highWall && !std::binary_search(walls.begin(), walls.end(), w))
            consider(w);
    std::vector<const Item *> moved;
    // The override's own times decide, so an occurrence moved into the range shows and one moved
    // out of it does not. recurrenceIdUtc is set here because parse() takes overrides from events
    // with a RECURRENCE-ID.
    for (const Item &o : m_overrides)
        if (!o.cancelled && !excluded(*o.recurrenceIdUtc) && overlaps(o.startUtc, o.endUtc, fromUtc, toUtc))
            moved.push_back(&o);
    std::sort(starts.begin(), starts.end());
    // Occurrences and overrides merged by start.
    std::size_t i = 0;
    for (const Item *o : moved) {
        while (i < starts.size() && starts[i] <= o->startUtc)
            out.append(stamped(instance(starts[i++], zone)));
        out.append(stamped(eventFor(*o, o->recurrenceIdUtc, zone)));
    }
    while (i < starts.size())
        out.append(stamped(instance(starts[i++], zone)));
}

std::optional<CalendarEvent> SeriesFile::first(const QTimeZone &zone) const
{
    if (!m_master) {
        // parse() returns null without a master and overrides, so there is at least one here.
        const Item &o = m_overrides.front();
        return stamped(eventFor(o, o.recurrenceIdUtc, zone));
    }
    if (!isRecurring())
        return single(zone);
    return occurrenceAt(m_master->startUtc, zone);
}

// Built again only when the zone changes. The reference holds until a call with another zone
// replaces the event, so whoever keeps the event must copy it.
const CalendarEvent &SeriesFile::single(const QTimeZone &zone) const
{
    if (!m_single || m_single->first != zone)
        m_single.emplace(zone, stamped(eventFor(*m_master, std::nullopt, zone)));
    return m_single->second;
}

// In a recurring series an instant without an override is not tested but comes back as an
// occurrence; generates() tells whether it is one.
std::optional<CalendarEvent> SeriesFile::occurrenceAt(qint64 occurrenceUtc, const QTimeZone &zone) const
{
    if (const Item *o = overrideAt(occurrenceUtc))
        return stamped(eventFor(*o, occurrenceUtc, zone));
    if (!m_master)
        return std::nullopt;
    if (!isRecurring()) {
        if (occurrenceUtc != m_master->startUtc)
            return std::nullopt;
        return stamped(eventFor(*m_master, std::nullopt, zone));
    }
    return stamped(instance(occurrenceUtc, zone));
}

} // namespace mirvo::platform
