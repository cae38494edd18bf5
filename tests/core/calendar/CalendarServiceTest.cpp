/*
 * Tests the service against calendar folders on disk: choosing the target calendar, reporting lost
 * access, listing a day's events and measuring the query. The target is looked for by identifier
 * and by name, and the failure cases compare the whole German message, because it has to tell the
 * user which calendar or folder is at fault. Many tests ask for a new service after a change, so
 * that the answer comes from the files and not from an earlier instance.
 */
#include "ServiceTestSupport.h"

#include "core/config/Config.h"
#include "core/perf/Perf.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using mirvo::CalendarEvent;
using mirvo::CalendarService;
using mirvo::CalendarSpan;
using mirvo::Config;
using mirvo::test::local;
using mirvo::test::ScopedZone;
using mirvo::test::ServiceHome;
using mirvo::test::writeFile;

namespace {
// Name and identifier are set separately, so a test can make them disagree and show which one
// decides.
Config targeting(const QString &name, std::optional<QString> id = std::nullopt)
{
    Config c;
    c.targetCalendarName = name;
    c.targetCalendarID = id;
    return c;
}

QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.title;
    return out;
}
} // namespace

// Two calendars are called Mirvo, and the identifier points to the read-only one. The service has
// to drop that identifier and take the writable calendar of the same name.
TEST(CalendarServiceTarget, ReadOnlyIdentifierFallsBackToTheName)
{
    ServiceHome h;
    writeFile(h.root + "/posteo/feiertage/displayname", "Mirvo");
    writeFile(h.root + "/posteo/feiertage/.readonly", "");
    QDir().mkpath(h.root + "/Lokal/mirvo");
    writeFile(h.root + "/Lokal/mirvo/displayname", "Mirvo");
    auto service = h.service();
    testing::internal::CaptureStdout();
    const auto target = service->targetCalendar(targeting("Mirvo", "posteo/feiertage"));
    // No warning about several calendars may appear, because only one calendar of that name is
    // writable.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(target.ok()) << target.error().toStdString();
    EXPECT_EQ(target.value().identifier, "Lokal/mirvo");
    // A writable identifier decides alone, even though no calendar is called "Other".
    EXPECT_EQ(service->targetCalendar(targeting("Other", "Lokal/mirvo")).value().identifier, "Lokal/mirvo");
}

TEST(CalendarServiceTarget, SeveralWritableOfTheNameWarnAndTakeTheFirst)
{
    ServiceHome h;
    // This calendar lies directly under the root without an account folder; its identifier is just
    // "Arbeit", and the warning below shows its account as Lokal.
    writeFile(h.root + "/Arbeit/displayname", "Blöcke");
    writeFile(h.root + "/posteo/bloecke/displayname", "Blöcke");
    auto service = h.service();
    testing::internal::CaptureStdout();
    EXPECT_EQ(service->targetCalendar(targeting("Blöcke")).value().identifier, "Arbeit");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "⚠️  Mehrere Kalender heißen 'Blöcke' — verwende: Lokal.\n");
}

TEST(CalendarServiceTarget, MissingNameListsEveryCalendar)
{
    ServiceHome h;
    // The error message contains the config path, so the directory is set to a known place before
    // the text is compared.
    mirvo::test::ScopedEnv config("MIRVO_CONFIG_DIR", h.home.filePath("cfg").toUtf8());
    writeFile(h.root + "/Arbeit/displayname", "Büro");
    writeFile(h.root + "/posteo/feiertage/.readonly", "");
    auto service = h.service();
    // Names are compared with case: "büro" does not match "Büro". The list in the message also
    // includes the read-only calendar, which has no displayname and appears under its folder name.
    const auto target = service->targetCalendar(targeting("büro"));
    ASSERT_FALSE(target.ok()) << "no error";
    EXPECT_EQ(target.error(),
        "Zielkalender 'büro' nicht gefunden. Verfügbare Kalender:\n  - Büro (Lokal)\n  - feiertage "
        "(posteo)\nTipp: Config löschen ("
            + h.home.filePath("cfg") + "/config.json) und Einrichtung neu durchlaufen.");
}

namespace {
struct ReadOnlyTarget
{
    const char *name;
    const char *targetName;
    std::optional<QString> targetId;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const ReadOnlyTarget &row, std::ostream *os)
{
    *os << row.name;
}

class CalendarServiceReadOnlyTarget : public testing::TestWithParam<ReadOnlyTarget>
{
};
} // namespace

// A calendar that exists but cannot be written needs a different message from a missing one, with
// its account and folder in it.
TEST_P(CalendarServiceReadOnlyTarget, IsNamedAsReadOnlyNotAsMissing)
{
    ServiceHome h;
    mirvo::test::ScopedEnv config("MIRVO_CONFIG_DIR", h.home.filePath("cfg").toUtf8());
    writeFile(h.root + "/Büro/arbeit/displayname", "Arbeit");
    writeFile(h.root + "/Büro/arbeit/.readonly", "");
    writeFile(h.root + "/Lokal/mirvo/displayname", "Mirvo");
    const auto target = h.service()->targetCalendar(targeting(GetParam().targetName, GetParam().targetId));
    ASSERT_FALSE(target.ok()) << "no error";
    EXPECT_EQ(target.error(),
        "Zielkalender 'Arbeit' (Konto: Büro) ist schreibgeschützt (Ordner nicht beschreibbar oder "
        ".readonly-Datei darin):\n"
            + h.root + "/Büro/arbeit\nTipp: Config löschen (" + h.home.filePath("cfg")
            + "/config.json) und Einrichtung neu durchlaufen.");
}

// In ByIdentifier the name "Anders" fits no calendar, yet the message must say 'Arbeit', so the
// title has to come from the calendar that the identifier found.
INSTANTIATE_TEST_SUITE_P(Targets, CalendarServiceReadOnlyTarget,
    testing::Values(ReadOnlyTarget { "ByName", "Arbeit", std::nullopt },
        ReadOnlyTarget { "ByIdentifier", "Anders", QString("Büro/arbeit") }),
    [](const testing::TestParamInfo<ReadOnlyTarget> &row) { return row.param.name; });

TEST(CalendarServiceTarget, AFolderThatCannotBeListedIsNamedWithTheCalendars)
{
    ServiceHome h;
    mirvo::test::ScopedEnv config("MIRVO_CONFIG_DIR", h.home.filePath("cfg").toUtf8());
    writeFile(h.root + "/Lokal/mirvo/displayname", "Mirvo");
    // The link points to a folder that does not exist, so Büro has an entry under the root but
    // cannot be listed. The message has to name it next to the readable calendars.
    ASSERT_TRUE(QFile::link(h.root + "/nirgends", h.root + "/Büro"));
    const auto target = h.service()->targetCalendar(targeting("Arbeit"));
    ASSERT_FALSE(target.ok()) << "no error";
    EXPECT_EQ(target.error(),
        "Zielkalender 'Arbeit' nicht gefunden. Verfügbare Kalender:\n  - Mirvo (Lokal)\n"
        "Kalenderordner nicht lesbar: "
            + h.root + "/Büro\nTipp: Config löschen (" + h.home.filePath("cfg")
            + "/config.json) und Einrichtung neu durchlaufen.");
}

TEST(CalendarServiceAccess, LostStoreIsAnErrorNotAnEmptyCalendar)
{
    ServiceHome h;
    EXPECT_TRUE(h.service()->requestAccess().ok());
    // Removes the whole calendar folder after access was granted once; the new service below must
    // report an error instead of showing no events.
    QDir(h.root).removeRecursively();
    auto service = h.service();
    EXPECT_FALSE(service->hasAccess());
    const mirvo::Done access = service->requestAccess();
    ASSERT_FALSE(access.ok()) << "no error";
    EXPECT_TRUE(access.error().startsWith("Kein Kalenderzugriff.")) << access.error().toStdString();
    EXPECT_TRUE(access.error().contains(h.root));
    // A lookup without a store has to end with no event.
    EXPECT_FALSE(service->findEvent("ABC").has_value());
}

TEST(CalendarServiceDay, AnyTimeOfTheDayGivesTheSameListByStart)
{
    ScopedZone zone("Europe/Berlin");
    ServiceHome h;
    h.item("a.ics", "A", "Late", "2026-07-13 15:00", "2026-07-13 16:00");
    h.item("b.ics", "B", "Early", "2026-07-13 08:00", "2026-07-13 09:00");
    h.item("c.ics", "C", "Same start C", "2026-07-13 10:00", "2026-07-13 10:30");
    h.item("d.ics", "D", "Same start D", "2026-07-13 10:00", "2026-07-13 11:00");
    h.item("e.ics", "E", "Next day", "2026-07-14 00:00", "2026-07-14 01:00");
    // Starts on 12 July but runs until 00:30 on the 13th, so it overlaps the day and comes first.
    // The event starting at 00:00 on the 14th is left out, because the day ends there.
    h.item("f.ics", "F", "Night", "2026-07-12 23:00", "2026-07-13 00:30");
    auto service = h.service();
    const QStringList expected { "Night", "Early", "Same start C", "Same start D", "Late" };
    // The first, a middle and the last minute of the day must all give the same list.
    for (const char *at : { "2026-07-13 00:00", "2026-07-13 12:34", "2026-07-13 23:59" })
        EXPECT_EQ(titles(service->events(local(at))), expected) << at;
}

TEST(CalendarServiceDay, RepeatingBlockStaysAtNineAcrossDaylightSaving)
{
    ScopedZone zone("Europe/Berlin");
    ServiceHome h;
    auto service = h.service();
    CalendarEvent e = mirvo::test::block("Standup", "2026-10-22 09:00", "2026-10-22 09:15");
    e.recurrence = mirvo::BlockRepeat(mirvo::BlockRepeat::Weekdays).rule(QDate(2026, 11, 6));
    ASSERT_TRUE(service->saveEvent(e, CalendarSpan::ThisEvent).ok());
    // Berlin leaves summer time on 25 October 2026, so 09:00 is 07:00 UTC on the 23rd and 08:00
    // UTC on the 26th; a series repeated in fixed UTC steps would slip to 08:00 local time. 6
    // November is the end date itself and still counts, as the rule runs to the last second of
    // that day.
    for (const QDate day : { QDate(2026, 10, 23), QDate(2026, 10, 26), QDate(2026, 11, 6) }) {
        const QList<CalendarEvent> events = h.service()->events(day);
        ASSERT_EQ(events.size(), 1) << day.toString().toStdString();
        EXPECT_EQ(CalendarService::formatTime(events[0].start), "09:00");
        EXPECT_EQ(CalendarService::formatTime(events[0].end), "09:15");
    }
    EXPECT_TRUE(h.service()->events(QDate(2026, 10, 25)).isEmpty()); // a Sunday
    // A Monday, so only the end date can keep it empty.
    EXPECT_TRUE(h.service()->events(QDate(2026, 11, 9)).isEmpty()); // after the end
}

TEST(CalendarServiceAccess, AsyncAnswerComesLaterOnTheContextThread)
{
    ServiceHome h;
    auto service = h.service();
    QObject context;
    std::optional<bool> answer;
    service->requestAccessAsync(&context, [&answer](bool granted) { answer = granted; });
    // The callback must not run inside the call itself; the caller can rely on getting control
    // back first.
    EXPECT_FALSE(answer.has_value());
    // Waiting this way keeps processing events, which lets the answer reach the context's thread;
    // a plain sleep would block it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answer, true);
}

TEST(CalendarServiceDay, QueryIsMeasuredWithItsEventCount)
{
    ServiceHome h;
    h.item("a.ics", "A", "One", "2026-07-13 08:00", "2026-07-13 09:00");
    h.item("b.ics", "B", "Two", "2026-07-13 10:00", "2026-07-13 11:00");
    mirvo::PerfStats::setEnabledForTesting(true);
    // The statistics are shared by the whole process, so the counts of earlier tests have to go
    // before the one query is measured.
    mirvo::PerfStats::resetForTesting();
    h.service()->events(QDate(2026, 7, 13));
    const auto snapshot = mirvo::PerfStats::snapshot();
    // Measuring is switched off once the snapshot is taken and before the checks, so a failed
    // assertion cannot leave it on for later tests.
    mirvo::PerfStats::setEnabledForTesting(false);
    ASSERT_EQ(snapshot.entries.count("calendarQuery"), 1u);
    EXPECT_EQ(snapshot.entries.at("calendarQuery").count, 1u);
    // count is the number of queries, units the number of events they returned: one query, two
    // events.
    EXPECT_EQ(snapshot.entries.at("calendarQuery").units, 2);
}
