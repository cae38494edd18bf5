#include "platform/calendarstore/RuleCheck.h"

#include "platform/calendarstore/RuleReach.h"

#include <QStringList>

#include <cstdlib>

namespace mirvo::platform {

namespace {
bool named(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The longest each month can be (February in a leap year).
int longestMonth(int month)
{
    static const int days[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

// A BYMONTHDAY value none of the rule's months has, when no value fits any month: the rule then
// puts out nothing after DTSTART, and the iterator would search five centuries to learn it.
QString impossibleMonthDay(const icalrecurrencetype &rule)
{
    if (!named(rule.by_month_day))
        return {};
    QList<int> months;
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        months.append(icalrecurrencetype_month_month(rule.by_month[i]));
    if (months.isEmpty())
        return {}; // every month: any day libical reads fits one
    QStringList values;
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int day = std::abs(rule.by_month_day[i]);
        for (int month : months)
            if (day <= longestMonth(month))
                return {};
        values.append(QString::number(rule.by_month_day[i]));
    }
    return QStringLiteral("BYMONTHDAY %1 kommt in keinem Monat der Regel vor").arg(values.join(u','));
}

// A numbered weekday (BYDAY=2MO, -1FR) where RFC 5545 allows none or out of its range: only in
// monthly and yearly rules, not beside BYWEEKNO, within ±5 inside a month and ±53 inside a year.
QString badNumberedWeekday(const icalrecurrencetype &rule)
{
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int position = icalrecurrencetype_day_position(rule.by_day[i]);
        if (position == 0)
            continue;
        if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
            return QStringLiteral("BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und FREQ=YEARLY");
        if (rule.freq == ICAL_YEARLY_RECURRENCE && named(rule.by_week_no))
            return QStringLiteral("BYDAY mit Zahl gibt es nicht zusammen mit BYWEEKNO");
        const bool inMonth = rule.freq == ICAL_MONTHLY_RECURRENCE || named(rule.by_month);
        const int limit = inMonth ? 5 : 53;
        if (std::abs(position) > limit)
            return QStringLiteral("BYDAY-Zahl %1 liegt außerhalb von ±%2").arg(position).arg(limit);
    }
    return {};
}

// The parts that leave out steps of a rule below a day. Each step is a second, a minute or an
// hour, so one that is left out for months (or for ever) costs millions of steps; parts that add
// occurrences within a step (BYSECOND to a minutely rule, BYMINUTE to an hourly one) cost nothing.
QStringList limitingParts(const icalrecurrencetype &rule)
{
    QStringList parts;
    const auto check = [&](const short *values, const char *name) {
        if (named(values))
            parts.append(QString::fromLatin1(name));
    };
    check(rule.by_month, "BYMONTH");
    check(rule.by_week_no, "BYWEEKNO");
    check(rule.by_year_day, "BYYEARDAY");
    check(rule.by_month_day, "BYMONTHDAY");
    check(rule.by_day, "BYDAY");
    check(rule.by_hour, "BYHOUR");
    if (rule.freq != ICAL_HOURLY_RECURRENCE)
        check(rule.by_minute, "BYMINUTE");
    if (rule.freq == ICAL_SECONDLY_RECURRENCE)
        check(rule.by_second, "BYSECOND");
    check(rule.by_set_pos, "BYSETPOS");
    return parts;
}
} // namespace

bool RuleCheck::belowDaily(const icalrecurrencetype &rule)
{
    return rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE
        || rule.freq == ICAL_HOURLY_RECURRENCE;
}

QString RuleCheck::problem(const icalrecurrencetype &rule, bool dateStart, QDate start)
{
    if (rule.freq == ICAL_NO_RECURRENCE)
        return QStringLiteral("FREQ fehlt");
    if (QString bad = badNumberedWeekday(rule); !bad.isEmpty())
        return bad;
    if (belowDaily(rule)) {
        if (dateStart)
            return QStringLiteral("ein Takt unter einem Tag passt nicht zu einem ganztägigen Beginn");
        if (const QStringList parts = limitingParts(rule); !parts.isEmpty())
            return QStringLiteral("Takt unter einem Tag, eingeschränkt durch ")
                + parts.join(QStringLiteral(", "));
        return {};
    }
    if (QString impossible = impossibleMonthDay(rule); !impossible.isEmpty())
        return impossible;
    return RuleReach::problem(rule, start);
}

} // namespace mirvo::platform
