// Legal repetition rules that match seldom, or only on a few days of a month or year: the store
// still expands them as written (and as khal reads the same file), without a warning, while rules
// whose parts select nothing are left unexpanded (CalendarStoreHostileRulesTest).
#include "StoreTestSupport.h"
#include "support/Khal.h"

#include <gtest/gtest.h>

using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
struct RareCase
{
    const char *name;
    const char *rule;
    const char *start; // DTSTART, floating
    const char *from; // the listed range: from this day on, for that many days
    int days;
    QStringList expected; // "yyyy-MM-dd HH:mm-HH:mm title"
    bool khalReaches = true; // khal expands a series only a limited time ahead
};

void PrintTo(const RareCase &c, std::ostream *os)
{
    *os << c.name;
}

const RareCase kCases[] = {
    { "LastMondayOfTheMonth", "FREQ=MONTHLY;BYSETPOS=-1;BYDAY=MO", "20260727T090000", "2026-07-01", 100,
        { "2026-07-27 09:00-09:30 Serie", "2026-08-31 09:00-09:30 Serie", "2026-09-28 09:00-09:30 Serie" } },
    { "LastWorkdayOfTheMonth", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20260731T090000",
        "2026-07-01", 100,
        { "2026-07-31 09:00-09:30 Serie", "2026-08-31 09:00-09:30 Serie", "2026-09-30 09:00-09:30 Serie" } },
    { "TwentyNinthOfFebruary", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "20240229T090000", "2024-01-01", 3000,
        { "2024-02-29 09:00-09:30 Serie", "2028-02-29 09:00-09:30 Serie", "2032-02-29 09:00-09:30 Serie" } },
    // Every 28 years: far apart, yet well within what the iterator looks through.
    { "TwentyNinthOfFebruaryOnAMonday", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", "20160229T090000",
        "2016-01-01", 10500, { "2016-02-29 09:00-09:30 Serie", "2044-02-29 09:00-09:30 Serie" }, false },
    { "LastDayOfALeapYear", "FREQ=YEARLY;BYYEARDAY=366", "20281231T090000", "2028-01-01", 3000,
        { "2028-12-31 09:00-09:30 Serie", "2032-12-31 09:00-09:30 Serie" } },
    { "FifthMondayInAMonth", "FREQ=MONTHLY;BYDAY=5MO", "20260831T090000", "2026-08-01", 130,
        { "2026-08-31 09:00-09:30 Serie", "2026-11-30 09:00-09:30 Serie" } },
};

class CalendarStoreRareRules : public testing::TestWithParam<RareCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.open()->hasAccess());
        const RareCase &c = GetParam();
        const QByteArray start(c.start);
        mirvo::test::writeFile(h.root + "/Lokal/mirvo/series.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other program//EN\r\nBEGIN:VEVENT\r\nUID:series\r\n"
            "DTSTAMP:20260101T000000Z\r\nDTSTART:"
                + start + "\r\nDTEND:" + start.left(9) + "093000\r\nSUMMARY:Serie\r\nRRULE:" + c.rule
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
};
} // namespace

TEST_P(CalendarStoreRareRules, AreExpandedAsWritten)
{
    const RareCase &c = GetParam();
    auto store = h.open();
    EXPECT_EQ(mirvo::test::khalLines(*store, c.from, c.days), c.expected);
    EXPECT_EQ(store->warnings(), QStringList());

    const mirvo::test::Khal khal(h.home, h.root + "/Lokal/mirvo");
    if (!c.khalReaches)
        return;
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list(c.from, QString::number(c.days) + "d"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CalendarStoreRareRules, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<RareCase> &row) { return std::string(row.param.name); });
