// Repetition rules that libical would search for minutes, that select no day at all, or that RFC
// 5545 does not allow, written by hand or by a careless program. The day's events still come at once, with
// everything else the store holds; the series keeps its first occurrence, and a warning names the file and
// the cause.
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;
using mirvo::test::testData;
using mirvo::test::writeFile;

namespace {
struct HostileCase
{
    const char *name;
    const char *file; // in tests/data/calendar/hostile; each starts on Monday 6 July 2026 at 09:00
    const char *cause; // what the warning says
    const char *firstDay = "2026-07-06";
};

void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

const HostileCase kCases[] = {
    { "MinutelyWithNumberedWeekday", "minutely-numeric-byday.ics",
        "BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und FREQ=YEARLY" },
    { "WeeklyWithNumberedWeekday", "weekly-numeric-byday.ics",
        "BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und FREQ=YEARLY" },
    { "DailyWithNumberedWeekday", "daily-numeric-byday.ics",
        "BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und FREQ=YEARLY" },
    { "MonthlySixthMonday", "monthly-byday-past-five.ics", "BYDAY-Zahl 6 liegt außerhalb von ±5" },
    { "YearlyInMonthBeyondFive", "yearly-in-month-byday-past-five.ics",
        "BYDAY-Zahl -53 liegt außerhalb von ±5" },
    { "YearlyWeekNumberWithNumberedWeekday", "yearly-weekno-numeric-byday.ics",
        "BYDAY mit Zahl gibt es nicht zusammen mit BYWEEKNO" },
    { "MinutelyOnDateStartFrom1900", "date-start-minutely.ics",
        "Takt unter einem Tag passt nicht zu einem ganztägigen Beginn", "1900-01-01" },
    { "MinutelyOnImpossibleDay", "minutely-never.ics",
        "Takt unter einem Tag, eingeschränkt durch BYMONTH, BYMONTHDAY" },
    { "HourlyOnImpossibleDay", "hourly-by-month-day.ics",
        "Takt unter einem Tag, eingeschränkt durch BYMONTH, BYMONTHDAY" },
    { "HourlyOnMondays", "hourly-by-weekday.ics", "Takt unter einem Tag, eingeschränkt durch BYDAY" },
    { "DailyOnImpossibleDay", "daily-never.ics", "BYMONTHDAY 30 kommt in keinem Monat der Regel vor" },
    { "UnreadableRule", "unreadable-rule.ics", "Wiederholungsregel unlesbar („FREQ=FOO;BYDAY=MO“)" },
    // Legal rules whose parts select nothing: libical would search up to the year 2582 for the
    // first occurrence (seconds for the monthly one) before it gives up.
    { "MonthlySetPositionBeyondTheMonth", "monthly-setpos-366.ics", "die Regel trifft keinen einzigen Tag" },
    { "YearlyThirtyFirstOfFebruary", "yearly-february-31.ics",
        "BYMONTHDAY 31 kommt in keinem Monat der Regel vor" },
    { "YearlyDay366InJanuary", "yearly-day-366-in-january.ics", "die Regel trifft keinen einzigen Tag" },
    { "YearlyWeek53InJune", "yearly-week-53-in-june.ics", "die Regel trifft keinen einzigen Tag" },
    { "WeeklyEighthMondayOfAWeek", "weekly-eighth-monday.ics", "die Regel trifft keinen einzigen Tag" },
    { "MonthlyEveryJulyInFebruary", "monthly-every-july-in-february.ics",
        "die Regel trifft keinen einzigen Tag" },
};

class CalendarStoreHostileRules : public testing::TestWithParam<HostileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.open()->hasAccess());
        writeFile(h.root + "/Lokal/mirvo/hostile.ics",
            readFile(testData(QStringLiteral("calendar/hostile/") + GetParam().file)));
        writeFile(h.root + "/Andere/privat/plain.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other program//EN\r\nBEGIN:VEVENT\r\n"
            "UID:plain\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260713T100000\r\n"
            "DTEND:20260713T110000\r\nSUMMARY:Nebenan\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    QStringList titlesOn(mirvo::platform::CalendarStore &store, const QString &day)
    {
        QStringList out;
        for (const CalendarEvent &e : store.events(local(day + " 00:00"), local(day + " 00:00").addDays(1)))
            out << e.start.toString("yyyy-MM-dd ") + e.title;
        return out;
    }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
};
} // namespace

TEST_P(CalendarStoreHostileRules, ShowsTheDayAndTheFirstOccurrenceAndSaysWhatWasLeftOut)
{
    const HostileCase &c = GetParam();
    const QString title = QString::fromLatin1(c.file).chopped(4);
    auto store = h.open();

    EXPECT_EQ(titlesOn(*store, "2026-07-13"), QStringList { "2026-07-13 Nebenan" });
    const QString cause = QStringLiteral("Lokal/mirvo/hostile.ics: ");
    const QStringList warnings = store->warnings();
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(cause)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.cause))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith("gezeigt wird nur der erste Termin.")) << warnings[0].toStdString();

    EXPECT_EQ(titlesOn(*store, c.firstDay), QStringList { QString::fromLatin1(c.firstDay) + ' ' + title });
}

INSTANTIATE_TEST_SUITE_P(Rules, CalendarStoreHostileRules, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<HostileCase> &row) { return std::string(row.param.name); });
