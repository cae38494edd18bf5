/*
 * Judges whether a recurrence rule would make libical's iterator search too long, or for nothing,
 * without running it. problem() lets through rules that need no check and hands the rest to
 * longestFruitlessDays(), which builds a Selection from the rule's parts and DTSTART's date. It
 * walks one cycle of visits: period() turns a visit's index into a span of days, and selects()
 * tests that span day by day through matches(). The longest run of visits without a hit, counted
 * in days, is held against kMaxFruitlessDays.
 */
#include "platform/calendarstore/RuleReach.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace mirvo::platform {

namespace {
// Periods after which the Gregorian calendar repeats itself, weekdays included.
constexpr qint64 kCycleYears = 400;
constexpr qint64 kCycleMonths = kCycleYears * 12;
constexpr qint64 kCycleDays = 146097;
// 146097 is 20871 * 7, so a cycle is a whole number of weeks and the division leaves no remainder.
constexpr qint64 kCycleWeeks = kCycleDays / 7;

QList<int> listOf(const short *values, int size)
{
    QList<int> out;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.append(values[i]);
    return out;
}

// libical counts Sunday as 1; here Monday is 1, as in QDate.
int mondayFirst(int sundayFirst)
{
    return (sundayFirst + 5) % 7 + 1;
}

// A value counted from the start (1, 2, …) or from the end (-1 is the last) of n.
bool counted(const QList<int> &values, int index, int n)
{
    // With n = 31 the 31st is looked up as 31 and as 31 - 31 - 1 = -1, the 30th as 30 and as -2.
    return values.contains(index) || values.contains(index - n - 1);
}

// The first day of week 1: the week beginning on weekStart that holds at least four days of the year.
qint64 firstWeek(int year, int weekStart)
{
    const QDate jan1(year, 1, 1);
    const int offset = (jan1.dayOfWeek() - weekStart + 7) % 7;
    // With weeks from Monday, a 1 January on Thursday gives offset 3 and week 1 begins on 29
    // December; on Friday the offset is 4 and week 1 begins on 4 January.
    return jan1.toJulianDay() + (offset <= 3 ? -offset : 7 - offset);
}

// One period the rule visits: its days and the year whose week numbers it uses.
struct Period
{
    qint64 first = 0;
    qint64 last = 0;
    int year = 0;
};

class Selection
{
public:
    Selection(const icalrecurrencetype &rule, QDate start)
        : m_freq(rule.freq)
        , m_start(start)
        , m_months(listOf(rule.by_month, ICAL_BY_MONTH_SIZE))
        , m_weeks(listOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE))
        , m_yearDays(listOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE))
        , m_monthDays(listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE))
        , m_setPositions(listOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE))
        , m_weekStart(rule.week_start == ICAL_NO_WEEKDAY ? 1 : mondayFirst(rule.week_start))
    {
        // A BYDAY value packs weekday and position: -1FR becomes { 5, -1 }, a plain FR { 5, 0 }.
        for (int v : listOf(rule.by_day, ICAL_BY_DAY_SIZE))
            m_days.append({ mondayFirst(icalrecurrencetype_day_day_of_week(short(v))),
                icalrecurrencetype_day_position(short(v)) });
        // Week numbers belong to yearly rules only; libical refuses them elsewhere at once.
        if (m_freq != ICAL_YEARLY_RECURRENCE)
            m_weeks.clear();
        // Without day parts the day comes from DTSTART (RFC 5545, 3.3.10).
        if (m_weeks.isEmpty() && m_yearDays.isEmpty() && m_monthDays.isEmpty() && m_days.isEmpty()) {
            if (m_freq == ICAL_YEARLY_RECURRENCE || m_freq == ICAL_MONTHLY_RECURRENCE)
                m_monthDays.append(start.day());
            // DTSTART's month is added only when BYMONTH is missing: a yearly rule from 17 May
            // selects 17 May, with BYMONTH=3 it selects 17 March.
            if (m_freq == ICAL_YEARLY_RECURRENCE && m_months.isEmpty())
                m_months.append(start.month());
            if (m_freq == ICAL_WEEKLY_RECURRENCE)
                m_days.append({ start.dayOfWeek(), 0 });
        }
        // Decides what BYDAY positions count in: 2MO with BYMONTH=3 is the second Monday of March,
        // a yearly 2MO without it the second of the year.
        m_inMonth = m_freq == ICAL_MONTHLY_RECURRENCE || !m_months.isEmpty();
        // Days and weeks chosen by weekday alone repeat every week (the common "workdays").
        m_weekdaysOnly = (m_freq == ICAL_DAILY_RECURRENCE || m_freq == ICAL_WEEKLY_RECURRENCE)
            && m_months.isEmpty() && m_weeks.isEmpty() && m_yearDays.isEmpty() && m_monthDays.isEmpty()
            && std::all_of(m_days.begin(), m_days.end(), [](const auto &day) { return day.second == 0; });
        const auto times
            = [](const short *values, int size) { return std::max<qint64>(1, listOf(values, size).size()); };
        // BYSETPOS picks among starts, not days, so the times of day multiply: BYHOUR=9,14 with
        // BYMINUTE=0,30 makes 4 a day. A missing part counts as 1.
        m_timesPerDay = times(rule.by_hour, ICAL_BY_HOUR_SIZE) * times(rule.by_minute, ICAL_BY_MINUTE_SIZE)
            * times(rule.by_second, ICAL_BY_SECOND_SIZE);
    }

    // Visits in one cycle and the days libical looks through in each.
    qint64 visits(qint64 interval) const
    {
        const qint64 cycle = cycleLength();
        // After this many visits the first period comes round again: INTERVAL=6 over 4800 months
        // gives 4800 / 6 = 800. A multiple of the cycle gives one visit.
        return cycle / std::gcd(interval % cycle == 0 ? cycle : interval % cycle, cycle);
    }
    qint64 daysPerVisit() const
    {
        switch (m_freq) {
        case ICAL_YEARLY_RECURRENCE:
            return 366;
        case ICAL_MONTHLY_RECURRENCE:
            return 31;
        case ICAL_WEEKLY_RECURRENCE:
            return 7;
        default:
            return 1;
        }
    }

    Period period(qint64 interval, qint64 visit) const
    {
        // Reducing the interval first keeps the product small whatever INTERVAL holds; the second
        // remainder keeps the period within one cycle of DTSTART.
        const qint64 offset = (interval % cycleLength()) * visit % cycleLength();
        Period p;
        switch (m_freq) {
        case ICAL_YEARLY_RECURRENCE: {
            p.year = int(m_start.year() + offset);
            p.first = QDate(p.year, 1, 1).toJulianDay();
            p.last = QDate(p.year, 12, 31).toJulianDay();
            if (!m_weeks.isEmpty()) {
                // A numbered week may begin in December or end in January.
                p.first = std::min(p.first, firstWeek(p.year, m_weekStart));
                p.last = std::max(p.last, firstWeek(p.year + 1, m_weekStart) - 1);
            }
            break;
        }
        case ICAL_MONTHLY_RECURRENCE: {
            // Months are numbered through from year 0: May 2024 is 24292, nine months on is 24301,
            // which splits into 2025 and remainder 1, February.
            const qint64 month = m_start.year() * 12LL + m_start.month() - 1 + offset;
            const QDate first(int(month / 12), int(month % 12) + 1, 1);
            p.first = first.toJulianDay();
            p.last = p.first + first.daysInMonth() - 1;
            p.year = first.year();
            break;
        }
        case ICAL_WEEKLY_RECURRENCE:
            // Back to the first day of the week: a Wednesday start (3) with weeks from Sunday (7)
            // goes back (3 - 7 + 7) % 7 = 3 days.
            p.first = m_start.toJulianDay() - (m_start.dayOfWeek() - m_weekStart + 7) % 7 + 7 * offset;
            p.last = p.first + 6;
            p.year = QDate::fromJulianDay(p.first).year();
            break;
        default:
            p.first = p.last = m_start.toJulianDay() + offset;
            p.year = QDate::fromJulianDay(p.first).year();
            break;
        }
        return p;
    }

    // Whether the rule selects a start in the period; periods that look alike are worked out once.
    bool selects(const Period &p)
    {
        const QDate first = QDate::fromJulianDay(p.first);
        const auto leap = [](int year) { return qint64(QDate::isLeapYear(year)); };
        // Holds what matches() can tell periods apart by: day of year (9 bits), weekday (3) and
        // length (9), the leap years from the first year on, and whether the numbered year is a
        // later one. Anything new that matches() reads from the date must go in too, or unlike
        // periods would share one answer.
        const qint64 key = first.dayOfYear() | qint64(first.dayOfWeek()) << 9 | (p.last - p.first) << 12
            | leap(first.year()) << 21 | leap(first.year() + 1) << 22 | leap(first.year() + 2) << 23
            | qint64(p.year - first.year()) << 24;
        const auto known = m_known.find(key);
        if (known != m_known.end())
            return known->second;
        qint64 days = 0;
        for (qint64 day = p.first; day <= p.last; ++day)
            days += matches(QDate::fromJulianDay(day), p.year);
        const qint64 starts = days * m_timesPerDay;
        bool any = starts > 0;
        // With 4 starts BYSETPOS=5 selects nothing and -4 the first; one position within reach is
        // enough.
        if (any && !m_setPositions.isEmpty())
            any = std::any_of(m_setPositions.begin(), m_setPositions.end(),
                [&](int position) { return position != 0 && std::abs(position) <= starts; });
        m_known.emplace(key, any);
        return any;
    }

private:
    qint64 cycleLength() const
    {
        // Weekday rules look alike after seven days or in each week, which cuts the walk from up
        // to 146097 visits to at most 7.
        if (m_weekdaysOnly)
            return m_freq == ICAL_DAILY_RECURRENCE ? 7 : 1;
        switch (m_freq) {
        case ICAL_YEARLY_RECURRENCE:
            return kCycleYears;
        case ICAL_MONTHLY_RECURRENCE:
            return kCycleMonths;
        case ICAL_WEEKLY_RECURRENCE:
            return kCycleWeeks;
        default:
            return kCycleDays;
        }
    }

    bool matches(QDate date, int periodYear) const
    {
        if (m_weeks.isEmpty() && m_freq == ICAL_YEARLY_RECURRENCE && date.year() != periodYear)
            return false;
        if (!m_months.isEmpty() && !m_months.contains(date.month()))
            return false;
        if (!m_weeks.isEmpty()) {
            const qint64 week1 = firstWeek(periodYear, m_weekStart);
            // The two week 1 starts lie 364 or 371 days apart, so BYWEEKNO=53 misses in a year of
            // 52 weeks while -1 hits the last week of either.
            const qint64 next = firstWeek(periodYear + 1, m_weekStart);
            const qint64 day = date.toJulianDay();
            if (day < week1 || day >= next
                || !counted(m_weeks, int((day - week1) / 7 + 1), int((next - week1) / 7)))
                return false;
        }
        if (!m_yearDays.isEmpty() && !counted(m_yearDays, date.dayOfYear(), date.daysInYear()))
            return false;
        if (!m_monthDays.isEmpty() && !counted(m_monthDays, date.day(), date.daysInMonth()))
            return false;
        if (m_days.isEmpty())
            return true;
        const int index = m_inMonth ? date.day() : date.dayOfYear();
        const int length = m_inMonth ? date.daysInMonth() : date.daysInYear();
        for (const auto &[weekday, position] : m_days) {
            if (weekday != date.dayOfWeek())
                continue;
            // Day 25 of 31 is the (25 - 1) / 7 + 1 = 4th of its weekday and, by (31 - 25) / 7 + 1
            // = 1, also the last, so 4FR and -1FR both match it.
            if (position == 0 || position == (index - 1) / 7 + 1 || position == -((length - index) / 7 + 1))
                return true;
        }
        return false;
    }

    icalrecurrencetype_frequency m_freq;
    QDate m_start;
    QList<int> m_months;
    QList<int> m_weeks;
    QList<int> m_yearDays;
    QList<int> m_monthDays;
    QList<int> m_setPositions;
    QList<std::pair<int, int>> m_days; // weekday (1 = Monday), position (0: every one)
    int m_weekStart;
    bool m_inMonth = false;
    bool m_weekdaysOnly = false;
    qint64 m_timesPerDay = 1;
    // The answers hold for this rule alone, so they are kept per Selection.
    std::unordered_map<qint64, bool> m_known;
};

bool named(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}
} // namespace

qint64 RuleReach::longestFruitlessDays(const icalrecurrencetype &rule, QDate start)
{
    Selection selection(rule, start);
    const qint64 interval = std::max<qint64>(1, rule.interval);
    const qint64 visits = selection.visits(interval);
    qint64 firstHit = -1;
    qint64 lastHit = -1;
    qint64 longest = 0;
    for (qint64 visit = 0; visit < visits; ++visit) {
        if (!selection.selects(selection.period(interval, visit)))
            continue;
        if (firstHit < 0)
            firstHit = visit;
        else
            longest = std::max(longest, visit - lastHit - 1);
        lastHit = visit;
    }
    if (firstHit < 0)
        return -1;
    // The cycle repeats: the visits after the last hit lead to the first one again.
    longest = std::max(longest, firstHit + visits - lastHit - 1);
    // With hits at visits 2 and 7 of 10, the gap across the end is 2 + 10 - 7 - 1 = 4; a single
    // hit leaves 9. A yearly 29 February misses at most 7 visits in a row (2096 to 2104), which
    // makes 7 * 366 = 2562 days.
    return longest * selection.daysPerVisit();
}

QString RuleReach::problem(const icalrecurrencetype &rule, QDate start)
{
    const bool dayParts = named(rule.by_month) || named(rule.by_week_no) || named(rule.by_year_day)
        || named(rule.by_month_day) || named(rule.by_day) || named(rule.by_set_pos);
    // The 400-year cycle is a Gregorian one, so a rule with another RSCALE is not judged here.
    const bool gregorian = !rule.rscale || qstricmp(rule.rscale, "GREGORIAN") == 0;
    if (!dayParts || !gregorian || !start.isValid())
        return {}; // every period selects DTSTART's day (a 31st skips short months, 29 February three years)
    const qint64 fruitless = longestFruitlessDays(rule, start);
    if (fruitless < 0)
        return QStringLiteral("die Regel trifft keinen einzigen Tag");
    if (fruitless > kMaxFruitlessDays)
        return QStringLiteral("zwischen zwei Terminen lägen bis zu %1 Jahre")
            .arg(qint64(std::ceil(double(fruitless) / 365.25)));
    return {};
}

} // namespace mirvo::platform
