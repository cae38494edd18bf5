/*
 * Pins how the calendar service turns times into text and back. Stored formats must come out the
 * same under any locale and parse strictly, while display formats follow the locale set on the
 * service. The tests fix the zone to Berlin wherever a local time is involved.
 */
#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::CalendarService;
using mirvo::test::local;
using mirvo::test::ScopedZone;

TEST(CalendarFormats, StoredFormatsIgnoreTheLocale)
{
    ScopedZone zone("Europe/Berlin");
    // A German process locale is in force here, so a stored format that consulted it could show up
    // as a difference.
    mirvo::test::ScopedLocale german("de_DE.UTF-8");
    const QDateTime at = local("2026-07-03 07:05");
    EXPECT_EQ(CalendarService::formatDate(at), "2026-07-03");
    EXPECT_EQ(CalendarService::formatTime(at), "07:05");
    EXPECT_EQ(CalendarService::formatDateTime(at), "2026-07-03 07:05");
    // The only one of the four formats in UTC: 07:05 in Berlin summer time is 05:05Z.
    EXPECT_EQ(CalendarService::isoTimestamp(at), "2026-07-03T05:05:00Z");
}

struct ParseRow
{
    const char *text;
    const char *expected; // "yyyy-MM-dd HH:mm" or "" for no time
};

class CalendarParseDateTime : public testing::TestWithParam<ParseRow>
{
};

TEST_P(CalendarParseDateTime, ReadsStoredDateAndTime)
{
    ScopedZone zone("Europe/Berlin");
    const auto parsed = CalendarService::parseDateTime(GetParam().text);
    // A failed parse becomes a null QString, which Qt compares equal to the "" in the row.
    EXPECT_EQ(parsed ? CalendarService::formatDateTime(*parsed) : QString(), GetParam().expected);
}

// A one-digit hour is accepted and comes back padded, but 24:00, a trailing space and a missing
// time are refused. On 29 March 2026 Berlin clocks jump from 02:00 to 03:00, so 02:30 does not
// exist and moves on to 03:30.
INSTANTIATE_TEST_SUITE_P(Texts, CalendarParseDateTime,
    testing::Values(ParseRow { "2026-07-13 15:30", "2026-07-13 15:30" },
        ParseRow { "2026-07-13 9:30", "2026-07-13 09:30" },
        ParseRow { "2026-03-29 02:30", "2026-03-29 03:30" }, // skipped by the clock
        ParseRow { "2026-02-30 10:00", "" }, ParseRow { "2026-07-13 24:00", "" },
        ParseRow { "2026-07-13", "" }, ParseRow { "2026-07-13 15:30 ", "" },
        ParseRow { "13.07.2026 15:30", "" }));

TEST(CalendarFormats, ParseDate)
{
    EXPECT_EQ(CalendarService::parseDate("2026-07-13"), QDate(2026, 7, 13));
    EXPECT_EQ(CalendarService::parseDate("2026-7-3"), QDate(2026, 7, 3));
    EXPECT_FALSE(CalendarService::parseDate("2026-02-30"));
    EXPECT_FALSE(CalendarService::parseDate("notadate"));
    EXPECT_FALSE(CalendarService::parseDate(""));
}

TEST(CalendarFormats, DisplayFormatsFollowTheLocale)
{
    ScopedZone zone("Europe/Berlin");
    const QDateTime at = local("2026-07-03 07:05");
    CalendarService::setDisplayLocale("de_DE");
    EXPECT_EQ(CalendarService::displayDay(at), "03.07.2026");
    EXPECT_EQ(CalendarService::displayShortDay(at), "Fr., 03.07.");
    EXPECT_EQ(CalendarService::displayDateTime(at), "03.07.2026, 07:05");
    CalendarService::setDisplayLocale("en_US");
    EXPECT_EQ(CalendarService::displayDay(at), "07/03/2026");
    EXPECT_EQ(CalendarService::displayShortDay(at), "Fri, 07/03");
    EXPECT_EQ(CalendarService::displayDateTime(at), "07/03/2026, 07:05");
    // The display locale is set through a static call and outlives the test, so en_US must not be
    // left behind for later ones.
    CalendarService::setDisplayLocale({});
}
