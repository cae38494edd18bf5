/*
 * Translates recurrence rules between libical's parsed form, the program's RecurrenceRule and
 * RRULE text. Reading turns the fixed-size BY arrays into optional lists and settles UNTIL, in
 * whichever form it comes, to one instant. Writing goes the other way, turning that instant back
 * into a date or a UTC time. Both directions rely on the system zone for all-day limits, so that
 * the calendar day survives the round trip.
 */
#include "platform/calendarstore/RuleCodec.h"

#include "platform/calendarstore/LocalTime.h"

#include <QDateTime>
#include <QStringList>

namespace mirvo::platform {

namespace {
std::optional<QList<int>> listOf(const short *values, int size)
{
    QList<int> out;
    // The size is tested before the element, since a completely filled array need not contain the
    // end marker.
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.append(values[i]);
    // An end marker in the first slot means the rule does not name this part, so it is reported as
    // absent.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QByteArray joined(const QList<int> &values)
{
    QByteArrayList parts;
    for (int v : values)
        parts.append(QByteArray::number(v));
    return parts.join(',');
}

// Indexed by weekday number minus one, so the order must stay Monday to Sunday.
const char *const kDays[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
} // namespace

RecurrenceRule RuleCodec::read(const icalrecurrencetype &rule, const EventZone &zone, bool allDay)
{
    RecurrenceRule r;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        r.frequency = RecurrenceRule::Frequency::Daily;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        r.frequency = RecurrenceRule::Frequency::Weekly;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        r.frequency = RecurrenceRule::Frequency::Monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        r.frequency = RecurrenceRule::Frequency::Yearly;
        break;
    // Takes in the frequencies below a day as well as a rule with no frequency.
    default:
        r.frequency = RecurrenceRule::Frequency::Other;
        break;
    }
    r.interval = rule.interval;
    if (auto days = listOf(rule.by_day, ICAL_BY_DAY_SIZE)) {
        QList<int> weekdays;
        for (int v : *days) {
            // libical counts Sunday as 1; the program counts Monday as 1.
            const int dow = icalrecurrencetype_day_day_of_week(short(v));
            // Sunday: (1 + 5) % 7 + 1 = 7; Monday: (2 + 5) % 7 + 1 = 1. Only the weekday is kept,
            // so 2MO also gives 1.
            weekdays.append((dow + 5) % 7 + 1);
        }
        r.daysOfWeek = weekdays;
    }
    r.daysOfMonth = listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    r.monthsOfYear = listOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    r.weeksOfYear = listOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    r.daysOfYear = listOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    r.setPositions = listOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    r.count = rule.count;
    if (!icaltime_is_null_time(rule.until)) {
        qint64 utc = 0;
        // A date limit on a timed series includes that whole day, so 86399 seconds move it to
        // 23:59:59. With UNTIL=20240310 in Europe/Berlin the limit is 22:59:59 UTC. An all-day
        // series starts at midnight, so midnight is enough there.
        if (rule.until.is_date)
            utc = zone.toUtc(Ical::fieldSecs(rule.until) + (allDay ? 0 : 86399));
        else if (icaltime_is_utc(rule.until))
            utc = Ical::fieldSecs(rule.until);
        else
            utc = zone.toUtc(Ical::fieldSecs(rule.until));
        r.until = QDateTime::fromSecsSinceEpoch(utc, LocalTime::systemZone());
    }
    return r;
}

QByteArray RuleCodec::write(const RecurrenceRule &rule, bool allDay)
{
    QByteArray s = "FREQ=";
    switch (rule.frequency) {
    case RecurrenceRule::Frequency::Daily:
        s += "DAILY";
        break;
    case RecurrenceRule::Frequency::Weekly:
        s += "WEEKLY";
        break;
    case RecurrenceRule::Frequency::Monthly:
        s += "MONTHLY";
        break;
    case RecurrenceRule::Frequency::Yearly:
    case RecurrenceRule::Frequency::Other:
        s += "YEARLY";
        break;
    }
    // UNTIL wins when both limits are set, because an RRULE may not carry UNTIL and COUNT
    // together.
    if (rule.until) {
        const qint64 utc = rule.until->toSecsSinceEpoch();
        if (allDay) {
            // The day must be read on the local clock: local midnight on 10 March at +1 is 23:00
            // UTC on 9 March, and formatting that directly would write the day before.
            const qint64 wall = LocalTime::toWallSecs(LocalTime::systemZone(), utc);
            s += ";UNTIL="
                + QDateTime::fromSecsSinceEpoch(wall, QTimeZone::utc()).toString(u"yyyyMMdd").toLatin1();
        } else {
            s += ";UNTIL="
                + QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc())
                      .toString(u"yyyyMMdd'T'HHmmss'Z'")
                      .toLatin1();
        }
    } else if (rule.count > 0) {
        s += ";COUNT=" + QByteArray::number(rule.count);
    }
    // An interval of 1 is the RRULE default and can be left out.
    if (rule.interval > 1)
        s += ";INTERVAL=" + QByteArray::number(rule.interval);
    if (rule.daysOfWeek && !rule.daysOfWeek->isEmpty()) {
        QByteArrayList days;
        // Numbers outside 1 to 7 are dropped, which also keeps the index within kDays: 1 gives MO,
        // 7 gives SU.
        for (int d : *rule.daysOfWeek)
            if (d >= 1 && d <= 7)
                days.append(kDays[d - 1]);
        s += ";BYDAY=" + days.join(',');
    }
    // An empty list is treated like an absent one here and in the parts below, since a BY part
    // needs at least one value. Negative entries keep their sign, so {1, -1} becomes "1,-1".
    if (rule.daysOfMonth && !rule.daysOfMonth->isEmpty())
        s += ";BYMONTHDAY=" + joined(*rule.daysOfMonth);
    if (rule.monthsOfYear && !rule.monthsOfYear->isEmpty())
        s += ";BYMONTH=" + joined(*rule.monthsOfYear);
    if (rule.weeksOfYear && !rule.weeksOfYear->isEmpty())
        s += ";BYWEEKNO=" + joined(*rule.weeksOfYear);
    if (rule.daysOfYear && !rule.daysOfYear->isEmpty())
        s += ";BYYEARDAY=" + joined(*rule.daysOfYear);
    if (rule.setPositions && !rule.setPositions->isEmpty())
        s += ";BYSETPOS=" + joined(*rule.setPositions);
    return s;
}

} // namespace mirvo::platform
