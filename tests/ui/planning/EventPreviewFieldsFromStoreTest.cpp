#include "platform/calendarstore/StoreTestSupport.h"

#include "ui/planning/EventPreviewFields.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;

namespace {

// An event as another program writes it, without the DTEND this program always writes.
struct OddTimesCase
{
    const char *name;
    const char *times; // the VEVENT's time lines
    const char *day; // a day the event touches, to read it with
    const char *start;
    const char *end;
    int minutes;
};

class OddEventTimes : public testing::TestWithParam<OddTimesCase>
{
};

TEST_P(OddEventTimes, GiveThePreviewAValidEndAfterTheStart)
{
    const OddTimesCase &c = GetParam();
    mirvo::test::ScopedZone zone("Europe/Berlin");
    mirvo::test::StoreHome home;
    mirvo::test::writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
    mirvo::test::writeFile(home.root + "/Lokal/mirvo/odd.ics",
        QByteArray(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:other\r\nBEGIN:VEVENT\r\nUID:odd\r\nSUMMARY:Odd\r\n")
            + c.times + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    auto store = home.open();
    const QDateTime day = local(QString::fromLatin1(c.day) + " 00:00");
    const QList<platform::CalendarEvent> events = store->events(day, day.addDays(1));
    ASSERT_EQ(events.size(), 1);

    EventPreviewFields fields;
    fields.mirror(events.first());
    EXPECT_EQ(fields.title, "Odd");
    ASSERT_TRUE(fields.start.isValid());
    ASSERT_TRUE(fields.end.isValid());
    EXPECT_EQ(fields.start, local(QString::fromLatin1(c.start)));
    EXPECT_EQ(fields.end, local(QString::fromLatin1(c.end)));
    EXPECT_EQ(fields.durationMinutes(), c.minutes);
}

INSTANTIATE_TEST_SUITE_P(Events, OddEventTimes,
    testing::Values(
        // A DATE-TIME start alone lasts no time at all; the preview still shows its five minutes.
        OddTimesCase { "StartOnly", "DTSTART:20260713T090000\r\n", "2026-07-13", "2026-07-13 09:00",
            "2026-07-13 09:00", 5 },
        OddTimesCase { "Duration", "DTSTART:20260713T090000\r\nDURATION:PT45M\r\n", "2026-07-13",
            "2026-07-13 09:00", "2026-07-13 09:45", 45 },
        // A DATE start alone is that one day.
        OddTimesCase { "AllDayStartOnly", "DTSTART;VALUE=DATE:20260713\r\n", "2026-07-13", "2026-07-13 00:00",
            "2026-07-14 00:00", 1440 },
        // 28 and 29 March: the clocks go forward in the night to the 29th, so the two days last
        // 47 hours.
        OddTimesCase { "AllDayOverTheSpringChange",
            "DTSTART;VALUE=DATE:20260328\r\nDTEND;VALUE=DATE:20260330\r\n", "2026-03-29", "2026-03-28 00:00",
            "2026-03-30 00:00", 47 * 60 },
        OddTimesCase { "AllDayDurationOverTheSpringChange", "DTSTART;VALUE=DATE:20260328\r\nDURATION:P2D\r\n",
            "2026-03-29", "2026-03-28 00:00", "2026-03-30 00:00", 47 * 60 },
        OddTimesCase { "TimedOverTheSpringChange", "DTSTART:20260329T013000\r\nDURATION:PT1H\r\n",
            "2026-03-29", "2026-03-29 01:30", "2026-03-29 03:30", 60 }),
    [](const testing::TestParamInfo<OddTimesCase> &row) { return std::string(row.param.name); });

} // namespace
