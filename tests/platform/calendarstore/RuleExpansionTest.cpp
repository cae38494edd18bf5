// A series begun decades ago is expanded from just before the asked range: the starts there are
// the ones a walk from DTSTART finds, and it costs a handful of iterator steps instead of one per
// occurrence since then. Rules that would take too many steps stop at a bound and say so.
#include "platform/calendarstore/RuleExpansion.h"
#include "platform/calendarstore/Ical.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>

using mirvo::platform::Ical;
using mirvo::platform::IcalIteratorPtr;
using mirvo::platform::RuleExpansion;

namespace {
qint64 wall(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm");
    t.setTimeZone(QTimeZone::utc()); // the same fields, read as UTC: a wall-clock reading
    return t.toSecsSinceEpoch();
}

QString text(qint64 wallSecs)
{
    return QDateTime::fromSecsSinceEpoch(wallSecs, QTimeZone::utc()).toString("yyyy-MM-dd HH:mm");
}

// Every start from DTSTART on, the plain way, kept when in [from, to].
QStringList walked(const icalrecurrencetype &rule, qint64 start, bool allDay, qint64 from, qint64 to)
{
    QStringList out;
    if (start >= from && start <= to)
        out << text(start);
    IcalIteratorPtr it(icalrecur_iterator_new(rule, Ical::fromFieldSecs(start, allDay)));
    for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it.get())) {
        const qint64 w = Ical::fieldSecs(t);
        if (w > to)
            break;
        if (w >= from && w > start)
            out << text(w);
    }
    return out;
}

QStringList within(const std::vector<qint64> &walls, qint64 from, qint64 to)
{
    QStringList out;
    for (qint64 w : walls)
        if (w >= from && w <= to)
            out << text(w);
    return out;
}

struct LateCase
{
    const char *name;
    const char *rule;
    const char *start;
    bool allDay = false;
};

void PrintTo(const LateCase &c, std::ostream *os)
{
    *os << c.name;
}

const LateCase kLateCases[] = {
    { "Daily", "FREQ=DAILY", "1990-03-05 09:30" },
    { "EveryThirdDay", "FREQ=DAILY;INTERVAL=3", "1990-03-05 09:30" },
    { "ThreeWeekdays", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "1990-03-05 09:30" },
    { "EveryOtherTuesday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU", "1990-03-06 18:00" },
    { "LastFridayOfTheMonth", "FREQ=MONTHLY;BYDAY=-1FR", "1990-03-30 12:00" },
    { "EveryFifthMonth", "FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=6", "1991-02-06 08:00" },
    { "EveryFourYearsInJuly", "FREQ=YEARLY;INTERVAL=4;BYMONTH=7;BYMONTHDAY=8", "1990-07-08 10:00" },
    { "EverySevenHours", "FREQ=HOURLY;INTERVAL=7", "2019-01-01 00:00" },
    { "EveryThirtySevenMinutes", "FREQ=MINUTELY;INTERVAL=37", "2025-01-01 00:05" },
    { "EveryOtherDayAllDay", "FREQ=DAILY;INTERVAL=2", "1950-01-01 00:00", true },
};

class RuleExpansionLate : public testing::TestWithParam<LateCase>
{
};
} // namespace

TEST_P(RuleExpansionLate, FindsTheStartsOfAWalkFromDtstartInAFewSteps)
{
    const LateCase &c = GetParam();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(c.rule);
    const qint64 start = wall(c.start);
    const qint64 from = wall("2026-07-01 00:00");
    const qint64 to = wall("2026-08-01 00:00");

    RuleExpansion expansion(rule, start, c.allDay, std::nullopt);
    const QStringList found = within(expansion.cover(from, to), from, to);

    EXPECT_EQ(found, walked(rule, start, c.allDay, from, to));
    EXPECT_FALSE(found.isEmpty());
    EXPECT_TRUE(expansion.problem().isEmpty()) << expansion.problem().toStdString();
    // A month of starts every 37 minutes is 1,207 steps; a walk from DTSTART takes one per start
    // since then (12,000 days of the daily rules, 66,000 hours of the hourly one).
    EXPECT_LT(expansion.steps(), 1300);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleExpansionLate, testing::ValuesIn(kLateCases),
    [](const testing::TestParamInfo<LateCase> &row) { return std::string(row.param.name); });

TEST(RuleExpansion, ACountFromLongAgoStopsAtTheStepBoundAndSaysHowFarItGot)
{
    // COUNT counts from DTSTART, so this one has to walk: 46,000 days to 2026.
    const icalrecurrencetype rule = icalrecurrencetype_from_string("FREQ=DAILY;COUNT=1000000");
    const qint64 start = wall("1900-01-01 09:00");
    RuleExpansion expansion(rule, start, false, std::nullopt);

    const std::vector<qint64> &walls = expansion.cover(wall("2026-07-01 00:00"), wall("2026-07-02 00:00"));

    EXPECT_EQ(expansion.steps(), RuleExpansion::kMaxSteps);
    ASSERT_FALSE(walls.empty());
    EXPECT_EQ(text(walls.front()), "1900-01-01 09:00");
    EXPECT_EQ(expansion.problem(),
        QStringLiteral("zu viele Wiederholungen, ausgewertet bis %1").arg(text(walls.back()).left(10)));
    // Asked again, it does not walk again.
    expansion.cover(wall("2026-07-02 00:00"), wall("2026-07-03 00:00"));
    EXPECT_EQ(expansion.steps(), RuleExpansion::kMaxSteps);
}

TEST(RuleExpansion, ARuleNotToBeExpandedHasItsStartOnly)
{
    const icalrecurrencetype rule = icalrecurrencetype_from_string("FREQ=MINUTELY;BYDAY=53MO");
    const qint64 start = wall("2026-07-06 09:00");
    RuleExpansion expansion(rule, start, false, std::nullopt, false);

    EXPECT_EQ(within(expansion.cover(start, start + 86400 * 365), start, start + 86400 * 365),
        QStringList { "2026-07-06 09:00" });
    EXPECT_EQ(expansion.steps(), 0);
}
