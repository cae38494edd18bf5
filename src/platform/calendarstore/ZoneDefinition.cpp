/*
 * Builds VTIMEZONE components as iCalendar text, lets libical parse them, and puts them ahead of a
 * calendar's other components. vtimezone() turns a year's two offset changes into yearly rules, or
 * else writes one fixed offset. ensureIn() generates a definition for a zone, while copyUsed()
 * clones existing ones from another calendar. Both look for the TZID first, so a calendar that has
 * a definition keeps it.
 */
#include "platform/calendarstore/ZoneDefinition.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace mirvo::platform {

namespace {
QString offsetText(int secs)
{
    const QChar sign = secs < 0 ? u'-' : u'+';
    // The sign is taken first, so the divisions work on a positive number: -12600 gives "-0330",
    // not a minus sign in each part.
    secs = std::abs(secs);
    return QStringLiteral("%1%2%3")
        .arg(sign)
        .arg(secs / 3600, 2, 10, QChar(u'0'))
        .arg(secs / 60 % 60, 2, 10, QChar(u'0'));
}

// The day in 1970 that follows the same "n-th weekday of the month" rule as the given day, so that
// the observance's DTSTART lies before every event while its RRULE names the current rule.
QDate sameRuleIn1970(QDate day, int nth)
{
    const int weekday = day.dayOfWeek();
    // The last Sunday of March starts at 31 March 1970 and steps back to the 29th. The second
    // Sunday starts at the 1st, itself a Sunday, and adds 7 days to reach the 8th.
    if (nth < 0) {
        QDate d(1970, day.month(), QDate(1970, day.month(), 1).daysInMonth());
        while (d.dayOfWeek() != weekday)
            d = d.addDays(-1);
        return d;
    }
    QDate d(1970, day.month(), 1);
    while (d.dayOfWeek() != weekday)
        d = d.addDays(1);
    return d.addDays(7 * (nth - 1));
}

QString observance(const QTimeZone::OffsetData &t, int offsetBefore)
{
    static const char *const days[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
    // DTSTART and the rule's weekday are local to the offset in force before the change, so the
    // UTC instant is shifted by it: 16:00 UTC on Saturday with +10:00 becomes 02:00 on Sunday.
    const QDateTime wall = t.atUtc.toUTC().addSecs(offsetBefore);
    const QDate day = wall.date();
    // A day in the month's last seven counts as the last one, so nth is 1 to 4 or -1: in March the
    // 10th gives 2, the 24th gives 4 and the 25th gives -1.
    const int nth = day.day() + 7 > day.daysInMonth() ? -1 : (day.day() - 1) / 7 + 1;
    const QDate start = sameRuleIn1970(day, nth);
    const bool daylight = t.daylightTimeOffset > 0;
    const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
    QString s = QStringLiteral("BEGIN:%1\r\n").arg(kind);
    s += QStringLiteral("TZOFFSETFROM:%1\r\nTZOFFSETTO:%2\r\n")
             .arg(offsetText(offsetBefore), offsetText(t.offsetFromUtc));
    if (!t.abbreviation.isEmpty())
        s += QStringLiteral("TZNAME:%1\r\n").arg(t.abbreviation);
    s += QStringLiteral("DTSTART:%1T%2\r\n")
             .arg(start.toString(u"yyyyMMdd"), wall.time().toString(u"HHmmss"));
    s += QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3\r\n")
             .arg(day.month())
             .arg(nth)
             .arg(QLatin1String(days[day.dayOfWeek() - 1]));
    s += QStringLiteral("END:%1\r\n").arg(kind);
    return s;
}
} // namespace

IcalComponentPtr ZoneDefinition::vtimezone(const QTimeZone &zone, int year)
{
    const QString tzid = QString::fromUtf8(zone.id());
    QString text = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\n").arg(tzid);
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QTimeZone::OffsetDataList changes = zone.transitions(from, to);
    // With two changes in the year, each starts from the offset the other leaves, hence the
    // crossed arguments. Any other count, zero included, takes the offset at the start of the year
    // as fixed.
    if (changes.size() == 2) {
        text += observance(changes[0], changes[1].offsetFromUtc);
        text += observance(changes[1], changes[0].offsetFromUtc);
    } else {
        const int offset = zone.offsetFromUtc(from);
        text += QStringLiteral("BEGIN:STANDARD\r\nTZOFFSETFROM:%1\r\nTZOFFSETTO:%1\r\n")
                    .arg(offsetText(offset));
        const QString abbreviation = zone.abbreviation(from);
        if (!abbreviation.isEmpty())
            text += QStringLiteral("TZNAME:%1\r\n").arg(abbreviation);
        text += QStringLiteral("DTSTART:19700101T000000\r\nEND:STANDARD\r\n");
    }
    text += QStringLiteral("END:VTIMEZONE\r\n");
    return IcalComponentPtr(icalparser_parse_string(text.toUtf8().constData()));
}

namespace {
icalcomponent *zoneIn(icalcomponent *vcalendar, const QByteArray &tzid)
{
    for (icalcomponent *c = icalcomponent_get_first_component(vcalendar, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(vcalendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        if (p && tzid == icalproperty_get_tzid(p))
            return c;
    }
    return nullptr;
}

// VTIMEZONEs go before the events that use them.
void addFirst(icalcomponent *vcalendar, IcalComponentPtr tz)
{
    icalcomponent *first = icalcomponent_get_first_component(vcalendar, ICAL_ANY_COMPONENT);
    if (!first) {
        icalcomponent_add_component(vcalendar, tz.release());
        return;
    }
    // Removing while stepping would disturb the calendar's built-in cursor, so the children are
    // gathered first. Removal does not free them; they go back in their old order behind the zone.
    std::vector<icalcomponent *> rest;
    for (icalcomponent *c = first; c; c = icalcomponent_get_next_component(vcalendar, ICAL_ANY_COMPONENT))
        rest.push_back(c);
    for (icalcomponent *c : rest)
        icalcomponent_remove_component(vcalendar, c);
    icalcomponent_add_component(vcalendar, tz.release());
    for (icalcomponent *c : rest)
        icalcomponent_add_component(vcalendar, c);
}
} // namespace

void ZoneDefinition::ensureIn(icalcomponent *vcalendar, const QTimeZone &zone)
{
    if (zoneIn(vcalendar, zone.id()))
        return;
    if (IcalComponentPtr tz = vtimezone(zone, QDate::currentDate().year()))
        addFirst(vcalendar, std::move(tz));
}

void ZoneDefinition::copyUsed(icalcomponent *from, icalcomponent *to, icalcomponent *vevent)
{
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ANY_PROPERTY)) {
        icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        const QByteArray id = tzid ? QByteArray(icalparameter_get_tzid(tzid)) : QByteArray();
        if (id.isEmpty() || zoneIn(to, id))
            continue;
        // The clone is needed because adding hands over ownership while `from` keeps its own. A
        // TZID that `from` does not define is passed over.
        if (icalcomponent *definition = zoneIn(from, id))
            addFirst(to, IcalComponentPtr(icalcomponent_new_clone(definition)));
    }
}

} // namespace mirvo::platform
