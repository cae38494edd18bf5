#include "core/calendar/DayCalendar.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::DayCalendar;
using mirvo::test::ScopedLocale;
using mirvo::test::ScopedZone;

namespace {

QDateTime utc(const char *text)
{
    QDateTime at = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    at.setTimeZone(QTimeZone::utc());
    return at;
}

QString utcText(const QDateTime &at)
{
    return at.isValid() ? at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : QStringLiteral("invalid");
}

struct CombineRow
{
    const char *name;
    const char *dayUtc; // any instant of the day, in UTC
    const char *timeUtc; // the instant whose Berlin hour and minute are taken, in UTC
    const char *expectedUtc;
};

class DayCalendarCombine : public testing::TestWithParam<CombineRow>
{
};

// Berlin in 2026: the clocks go forward on 29 March at 02:00 and back on 25 October at 03:00.
TEST_P(DayCalendarCombine, PutsTheWallClockTimeOnTheDay)
{
    const ScopedZone zone("Europe/Berlin");
    const ScopedLocale locale("de_DE.UTF-8");
    const CombineRow &row = GetParam();
    EXPECT_EQ(utcText(DayCalendar::current().combine(utc(row.dayUtc), utc(row.timeUtc))),
        QString::fromLatin1(row.expectedUtc));
}

INSTANTIATE_TEST_SUITE_P(Berlin, DayCalendarCombine,
    testing::Values(
        // 14:15:30 in summer on another summer day: the seconds go.
        CombineRow {
            "SummerDaySecondsDropped", "2026-07-14 08:00:00", "2026-07-13 12:15:30", "2026-07-14 12:15:00" },
        // 23:30 on the 14th in Berlin is still the 14th; 00:30 on the 15th is the 15th.
        CombineRow {
            "DayOfTheZoneLateEvening", "2026-07-14 21:30:00", "2026-07-13 06:00:00", "2026-07-14 06:00:00" },
        CombineRow { "DayOfTheZoneAfterMidnight", "2026-07-14 22:30:00", "2026-07-13 06:00:00",
            "2026-07-15 06:00:00" },
        CombineRow {
            "WinterTimeToSummerDay", "2026-03-30 10:00:00", "2026-03-27 09:00:00", "2026-03-30 08:00:00" },
        CombineRow {
            "SummerTimeToWinterDay", "2026-10-26 10:00:00", "2026-10-23 08:00:00", "2026-10-26 09:00:00" },
        CombineRow { "BeforeTheGap", "2026-03-29 10:00:00", "2026-03-28 00:59:00", "2026-03-29 00:59:00" },
        // 02:30 and 02:59 do not exist on the 29th: both become 03:00, the first time after the gap.
        CombineRow { "InTheGapMovesOn", "2026-03-29 10:00:00", "2026-03-28 01:30:00", "2026-03-29 01:00:00" },
        CombineRow {
            "LateInTheGapMovesOn", "2026-03-29 10:00:00", "2026-03-28 01:59:00", "2026-03-29 01:00:00" },
        CombineRow { "AfterTheGap", "2026-03-29 10:00:00", "2026-03-28 02:00:00", "2026-03-29 01:00:00" },
        // 02:30 happens twice on 25 October: the first, still in summer time.
        CombineRow {
            "DoubledTakesTheFirst", "2026-10-25 12:00:00", "2026-10-24 00:30:00", "2026-10-25 00:30:00" },
        CombineRow {
            "AfterTheDoubledHour", "2026-10-25 12:00:00", "2026-10-24 01:00:00", "2026-10-25 02:00:00" }),
    [](const testing::TestParamInfo<CombineRow> &row) { return std::string(row.param.name); });

TEST(DayCalendarCombineEdges, MissingPartsFallBack)
{
    const ScopedZone zone("Europe/Berlin");
    const DayCalendar calendar = DayCalendar::current();
    // A time that is not there counts as midnight; a day that is not there is given back.
    EXPECT_EQ(utcText(calendar.combine(utc("2026-07-14 08:00:00"), QDateTime())), "2026-07-13 22:00:00");
    EXPECT_EQ(utcText(calendar.combine(QDateTime(), utc("2026-07-14 08:00:00"))), "invalid");
}

} // namespace
