// khal reads the vdir that Mirvo writes, and Mirvo reads what khal writes. Skipped where khal is
// not installed (Debian package "khal").
#include "StoreTestSupport.h"
#include "support/Khal.h"

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::platform::RecurrenceRule;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::occurrenceOn;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
// The members are initialised in the order they are declared, and that order matters: the zone is
// set before any local time is made, h supplies the root the store opens, and khal is pointed at
// the Lokal/mirvo folder below it, which is also the default calendar of block().
class KhalInterop : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own.
        if (!khal.installed())
            GTEST_SKIP() << "khal is not installed";
        ASSERT_TRUE(store->hasAccess());
    }

    QStringList run(const QStringList &args) { return khal.run(args); }
    QStringList list(const QString &from, const QString &days) { return khal.list(from, days); }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    std::unique_ptr<CalendarStore> store = h.open();
    mirvo::test::Khal khal { h.home, h.root + "/Lokal/mirvo" };
};
} // namespace

TEST_F(KhalInterop, ListsBlocksSeriesMovedAndRemovedOccurrences)
{
    CalendarEvent plain = block("Plain block", "2026-07-14 09:00", "2026-07-14 09:30");
    plain.alarmOffsets = { -300 };
    store->save(plain, CalendarSpan::ThisEvent);

    CalendarEvent series = block("Repeating", "2026-07-13 08:00", "2026-07-13 08:15");
    RecurrenceRule daily;
    // Late on the 17th, so the 08:00 start of that day still belongs to the series: five
    // occurrences, from the 13th to the 17th.
    daily.until = local("2026-07-17 23:59:59");
    series.recurrence = daily;
    store->save(series, CalendarSpan::ThisEvent);
    CalendarEvent moved = occurrenceOn(*store, series, "2026-07-15");
    moved.start = local("2026-07-15 12:00");
    moved.end = local("2026-07-15 12:15");
    store->save(moved, CalendarSpan::ThisEvent);
    store->remove(occurrenceOn(*store, series, "2026-07-16"), CalendarSpan::ThisEvent);

    CalendarEvent weekly = block("Split", "2026-07-13 17:00", "2026-07-13 18:00");
    weekly.recurrence = RecurrenceRule {};
    weekly.recurrence->frequency = RecurrenceRule::Frequency::Weekly;
    store->save(weekly, CalendarSpan::ThisEvent);
    // Saved below with FutureEvents, this splits the series: the 13th and 20th stay at 17:00, and
    // from the 27th on it starts at 16:00.
    CalendarEvent later = occurrenceOn(*store, weekly, "2026-07-27");
    later.start = local("2026-07-27 16:00");
    later.end = local("2026-07-27 17:00");
    store->save(later, CalendarSpan::FutureEvents);

    // Of the five daily occurrences four remain: the one on the 15th appears only at its new time,
    // 12:00, and the 16th is gone. The next Split, on the 20th, lies just outside the seven days.
    EXPECT_EQ(list("2026-07-13", "7d"),
        QStringList({ "2026-07-13 08:00-08:15 Repeating", "2026-07-13 17:00-18:00 Split",
            "2026-07-14 08:00-08:15 Repeating", "2026-07-14 09:00-09:30 Plain block",
            "2026-07-15 12:00-12:15 Repeating", "2026-07-17 08:00-08:15 Repeating" }));
    EXPECT_EQ(list("2026-07-20", "14d"),
        QStringList({ "2026-07-20 17:00-18:00 Split", "2026-07-27 16:00-17:00 Split" }));
    // Across the change to winter time the series stays at the same wall-clock time.
    EXPECT_EQ(list("2026-10-19", "14d"),
        QStringList({ "2026-10-19 16:00-17:00 Split", "2026-10-26 16:00-17:00 Split" }));
}

TEST_F(KhalInterop, ReadsEventsKhalCreates)
{
    run({ "new", "-a", "mirvo", "2026-07-14", "10:00", "11:30", "Von khal" });
    run({ "new", "-a", "mirvo", "-r", "weekly", "2026-07-15", "07:00", "07:30", "Sport" });
    // Opens a new store for each question, so the answer comes from the files khal wrote. The
    // lines begin with month and day, so sorting them as text puts them in order of time.
    const auto titled = [&](const QString &from, const QString &to) {
        QStringList out;
        for (const CalendarEvent &e : h.open()->events(local(from), local(to)))
            out << e.start.toString("MM-dd HH:mm") + "-" + e.end.toString("HH:mm") + " " + e.title;
        out.sort();
        return out;
    };
    EXPECT_EQ(titled("2026-07-14 00:00", "2026-07-15 00:00"), QStringList({ "07-14 10:00-11:30 Von khal" }));
    EXPECT_EQ(titled("2026-07-22 00:00", "2026-07-23 00:00"), QStringList({ "07-22 07:00-07:30 Sport" }));
    // Sixteen weeks after the first Sport and past the end of summer time on 25 October: the start
    // has to stay at 07:00 local time.
    EXPECT_EQ(titled("2026-11-04 00:00", "2026-11-05 00:00"), QStringList({ "11-04 07:00-07:30 Sport" }));
}
