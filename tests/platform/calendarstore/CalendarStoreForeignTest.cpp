/*
 * Reads calendar files in the forms other programs write and checks that the store understands
 * them, and that saving one change leaves the rest of the file as it was. The fixture copies the
 * sample files into a fresh store home for each test, and its helpers open the store anew for each
 * query, so an edit is judged by what reached the file. Expected times are on the Berlin clock.
 */
#include "StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;
using mirvo::test::testData;

namespace {
// Files as other programs write them, copied into a calendar "Import" of a Berlin store.
class CalendarStoreForeign : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name :
            { "outlook-utc-folded.ics", "allday.ics", "floating.ics", "weekly-overrides.ics" })
            mirvo::test::writeFile(
                h.root + "/Import/" + name, readFile(testData(QStringLiteral("calendar/foreign/") + name)));
    }

    // Lists the events in the window whose title starts with prefix; the default lets all of them
    // through. The stable sort orders them by start and keeps the store's order for equal starts.
    // Both ends carry a date, so events over several days can be told apart.
    QStringList between(const QString &from, const QString &to, const QString &prefix = {})
    {
        QList<CalendarEvent> events = h.open()->events(local(from), local(to));
        std::stable_sort(events.begin(), events.end(),
            [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
        QStringList out;
        for (const CalendarEvent &e : events)
            if (e.title.startsWith(prefix))
                out << e.start.toString("MM-dd HH:mm") + "-" + e.end.toString("MM-dd HH:mm") + " " + e.title;
        return out;
    }

    // The size check does not stop the test; value(0) then gives a default event instead of
    // reading past an empty list.
    CalendarEvent only(const QString &uid)
    {
        const QList<CalendarEvent> found = h.open()->eventsWithExternalIdentifier(uid);
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
};
} // namespace

TEST_F(CalendarStoreForeign, ReadsUtcFoldedCrlfFiles)
{
    const CalendarEvent e = only("040000008200E00074C5B7101A82E00800000000B0A1C1D2E3F4");
    EXPECT_EQ(e.title, "Quartalsplanung mit dem gesamten Team und den Kollegen aus dem Vertrieb");
    EXPECT_EQ(e.notes,
        "Erste Zeile\nZweite Zeile mit einem sehr langen Text, der über die Zeilengrenze hinaus geht "
        "und gefaltet werden muss.");
    EXPECT_EQ(e.location, "Raum 4.12");
    EXPECT_EQ(e.start, local("2026-07-14 14:00"));
    EXPECT_EQ(e.end, local("2026-07-14 15:30"));
    // The file's trigger of -PT15M, in seconds.
    EXPECT_EQ(e.alarmOffsets, QList<qint64> { -900 });
    // Must stop the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(e.attendees.size(), 2);
    EXPECT_EQ(e.attendees[0], (CalendarEvent::Attendee { "Anna Beispiel", "anna@example.org", "ACCEPTED" }));
    // The comma belongs to the name and must not split it.
    EXPECT_EQ(e.attendees[1], (CalendarEvent::Attendee { "Berg, Ben", "ben@example.org", "NEEDS-ACTION" }));
    EXPECT_EQ(e.localIdentifier, "Import/outlook-utc-folded.ics");
}

TEST_F(CalendarStoreForeign, ReadsAllDayAndFloatingEvents)
{
    // The end of an all-day event is exclusive: Messe fills the 14th and 15th and ends at 00:00 on
    // the 16th. It is therefore listed on the 15th, although it began earlier, but not on the
    // 16th, where its end only touches the window.
    EXPECT_EQ(between("2026-07-14 00:00", "2026-07-15 00:00"),
        QStringList({ "07-14 00:00-07-16 00:00 Messe", "07-14 07:00-07-14 07:45 Frühsport",
            "07-14 14:00-07-14 15:30 Quartalsplanung mit dem gesamten Team und den Kollegen aus dem "
            "Vertrieb" }));
    EXPECT_EQ(
        between("2026-07-15 00:00", "2026-07-16 00:00"), QStringList({ "07-14 00:00-07-16 00:00 Messe" }));
    EXPECT_TRUE(between("2026-07-16 00:00", "2026-07-17 00:00", "Messe").isEmpty());
    EXPECT_TRUE(only("allday-1@example.org").allDay);
}

TEST_F(CalendarStoreForeign, MergesSeveralOverridesAndExclusions)
{
    // Of the slots on the 6th, 9th, 13th and 16th, the first is unchanged, the 9th has moved to
    // the 10th, the 13th is excluded by EXDATE, and the 16th has its own title and a later end.
    EXPECT_EQ(between("2026-07-06 00:00", "2026-07-19 00:00", "Jour fixe"),
        QStringList({ "07-06 10:00-07-06 11:00 Jour fixe", "07-10 14:00-07-10 15:00 Jour fixe (verschoben)",
            "07-16 10:00-07-16 11:30 Jour fixe mit Gast" }));
    // The moved occurrence is no longer on its original day.
    EXPECT_TRUE(between("2026-07-09 00:00", "2026-07-10 00:00", "Jour fixe").isEmpty());
    const QStringList moved = between("2026-07-10 00:00", "2026-07-11 00:00", "Jour fixe");
    ASSERT_EQ(moved.size(), 1);
    // Takes the first event of the day without a title filter, so the other sample files must have
    // nothing on 10 July.
    const CalendarEvent o = h.open()->events(local("2026-07-10 00:00"), local("2026-07-11 00:00")).value(0);
    EXPECT_TRUE(o.detached);
    // The slot in the rule, not the new start at 14:00 on the 10th, ties an override to its
    // series.
    EXPECT_EQ(o.occurrenceDate, local("2026-07-09 10:00"));
}

TEST_F(CalendarStoreForeign, RewriteKeepsWhatItDoesNotKnow)
{
    // Only the title changes, so every other property has to survive the save. SUMMARY itself must
    // keep its LANGUAGE parameter while its value is replaced.
    CalendarEvent e = only("040000008200E00074C5B7101A82E00800000000B0A1C1D2E3F4");
    e.title = "Quartalsplanung";
    h.open()->save(e, CalendarSpan::ThisEvent);
    const QByteArray outlook = readFile(h.root + "/Import/outlook-utc-folded.ics");
    for (const char *kept : { "X-MICROSOFT-CDO-BUSYSTATUS:BUSY", "X-WR-CALNAME:Kalender", "METHOD:PUBLISH",
             "ROLE=REQ-PARTICIPANT", "TRIGGER;RELATED=START:-PT15M", "LOCATION:Raum 4.12",
             "SUMMARY;LANGUAGE=de-DE:Quartalsplanung\r\n" })
        EXPECT_TRUE(outlook.contains(kept)) << kept << "\n" << outlook.toStdString();

    CalendarEvent monday = h.open()->events(local("2026-07-20 00:00"), local("2026-07-21 00:00")).value(0);
    ASSERT_EQ(monday.title, "Jour fixe");
    // Half an hour later: 10:00 to 11:00 becomes 10:30 to 11:30. The new override must therefore
    // name the old slot in RECURRENCE-ID (100000) and the new time in DTSTART (103000).
    monday.start = monday.start.addSecs(1800);
    monday.end = monday.end.addSecs(1800);
    h.open()->save(monday, CalendarSpan::ThisEvent);
    const QByteArray khal = readFile(h.root + "/Import/weekly-overrides.ics");
    for (const char *kept : { "COLOR:crimson", "X-KHAL-TEST:bleibt",
             "EXDATE;TZID=Europe/Berlin:20260713T100000", "RECURRENCE-ID;TZID=Europe/Berlin:20260720T100000",
             "DTSTART;TZID=Europe/Berlin:20260720T103000" })
        EXPECT_TRUE(khal.contains(kept)) << kept << "\n" << khal.toStdString();
    // A single entry shows that the override replaces the regular occurrence instead of appearing
    // beside it.
    EXPECT_EQ(between("2026-07-20 00:00", "2026-07-21 00:00"),
        QStringList({ "07-20 10:30-07-20 11:30 Jour fixe" }));
    // The event's identifier already begins with "Import/"; joining it to the calendar's folder
    // instead of the root would create this nested path.
    EXPECT_FALSE(QFile::exists(h.root + "/Import/Import"));
}
