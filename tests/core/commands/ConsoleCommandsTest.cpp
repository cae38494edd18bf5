/*
 * Runs the console commands today, block and sync against a Markdown note in a temporary vault and
 * a fake calendar held in memory. A test writes the note, adds events, runs a command at a fixed
 * moment, and compares the printed text and often the note afterwards. The link between both sides
 * is the evt marker at the end of a task line: block writes it with the id of the event, and sync
 * uses it to find that event again, update the line or drop the marker.
 */
#include "core/commands/BlockCommand.h"
#include "core/commands/FakeConsoleCalendar.h"
#include "core/commands/SyncCommand.h"
#include "core/commands/TodayCommand.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::FakeConsoleCalendar;
using mirvo::test::TempHome;

namespace {

// The result is in local time; text in another form gives an invalid date.
QDateTime at(const char *when)
{
    return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm"));
}

class ConsoleCommandsTest : public ::testing::Test
{
protected:
    TempHome home;
    // Holds the events a command can see in events_, and the blocks a command has made in created;
    // a block that was made is also found in events_ afterwards.
    FakeConsoleCalendar calendar;
    Config config;
    // Grows with each piece of text printed, also over several commands in one test.
    QString output;
    QString note;
    // Passed to the commands as the present, so "today", "overdue" and "in the future" do not
    // depend on the day the tests run.
    const QDateTime now = at("2026-07-13 10:00");

    void SetUp() override
    {
        config.vaultPath = home.filePath(QStringLiteral("Vault"));
        config.targetCalendarName = QStringLiteral("Arbeit");
        // Used when the end of a time range cannot be read: 11:00 then ends at 12:00.
        config.defaultDurationMinutes = 60;
        // Built from the vault path, so it has to come after that is set. The commands print the
        // part below the vault, Projekte/Plan.md.
        note = config.vaultPath + QStringLiteral("/Projekte/Plan.md");
    }

    void writeNote(const char *text) { mirvo::test::writeFile(note, QByteArray(text)); }
    QString noteText() const { return QString::fromUtf8(mirvo::test::readFile(note)); }

    ConsoleIo io()
    {
        // The first callback collects the output, the second has no value to give. The lambda
        // holds the fixture, so the object must not outlive the test.
        return ConsoleIo { [this](const QString &t) { output += t; }, [] { return std::optional<QString>(); },
            {} };
    }

    void addEvent(const char *id, const char *start, const char *end, const char *title = nullptr,
        const char *calendarTitle = "Arbeit")
    {
        // A missing title stays absent instead of becoming empty text; today prints it as "?".
        calendar.events_ << ConsoleCalendar::Event { QString::fromLatin1(id), at(start), at(end),
            title ? std::optional(QString::fromUtf8(title)) : std::nullopt,
            QString::fromUtf8(calendarTitle) };
    }
};

} // namespace

TEST_F(ConsoleCommandsTest, TodayListsEventsTodaysAndOverdueTasks)
{
    // One line for each case: with a time, done, cancelled, already blocked, without a time,
    // overdue, done in the past, and due tomorrow. The done ones and tomorrow's must not show up.
    writeNote("# Plan\n"
              "- [ ] Angebot [[Kunde|Kunden]] prüfen >2026-07-13 15:30-16:00 !hoch\n"
              "- [x] Erledigt >2026-07-13\n"
              "- [-] Abgesagt >2026-07-13 9:00-9:30\n"
              "- [ ] Geblockt >2026-07-13 11:00-12:00 <!-- evt:uid-9 -->\n"
              "- [ ] Ohne Zeit >2026-07-13\n"
              "- [ ] [[Projekt#Ziel]] klären >2026-07-10\n"
              "- [x] Alt erledigt >2026-07-01\n"
              "- [ ] Morgen >2026-07-14\n");
    // Added out of order, so the output shows that today sorts by start. The event on the 14th has
    // to stay out.
    addEvent("e2", "2026-07-13 13:00", "2026-07-13 14:00", nullptr, "Privat");
    addEvent("e1", "2026-07-13 09:00", "2026-07-13 09:30", "Standup");
    addEvent("e3", "2026-07-14 09:00", "2026-07-14 09:30", "Morgen");

    EXPECT_TRUE(TodayCommand::run(config, calendar, io(), now).ok());
    // A link is shown by its alias, or by its target without the heading: "Kunden" and "Projekt".
    // The mark before a task depends on the line alone: a time without a marker can be blocked, a
    // marker means blocked, no time leaves it blank. A cancelled task is treated like an open one.
    EXPECT_EQ(output.toStdString(),
        "📅 2026-07-13\n\n"
        "— Termine —\n"
        "  09:00–09:30  Standup  [Arbeit]\n"
        "  13:00–14:00  ?  [Privat]\n"
        "\n— Aufgaben heute —\n"
        "  [→ blockbar] Angebot Kunden prüfen (15:30-16:00) — Projekte/Plan.md\n"
        "  [→ blockbar] Abgesagt (9:00-9:30) — Projekte/Plan.md\n"
        "  [✓ geblockt] Geblockt (11:00-12:00) — Projekte/Plan.md\n"
        "  [  ] Ohne Zeit (ohne Zeit) — Projekte/Plan.md\n"
        "\n— Überfällig —\n"
        "  Projekt klären (>2026-07-10) — Projekte/Plan.md\n");
}

TEST_F(ConsoleCommandsTest, TodayWithNothingSaysSoAndPrintsNoOverdueSection)
{
    writeNote("- [x] Erledigt >2026-07-13\n- [ ] Später >2026-08-01\n");
    EXPECT_TRUE(TodayCommand::run(config, calendar, io(), now).ok());
    // The two sections for today are printed even when empty, while the overdue section is left
    // out with its heading.
    EXPECT_EQ(
        output.toStdString(), "📅 2026-07-13\n\n— Termine —\n  (keine)\n\n— Aufgaben heute —\n  (keine)\n");
}

namespace {
// Shared by two tests. Three lines can be blocked today; the others each have one reason to be
// passed over: a later day, an earlier day, done, a marker already there, or a start that is not a
// time. The second task also has another bullet, an indent, blanks around the dash and an end of
// 25:00, to show what rewriting does to them.
const char *const kBlockNote = "# Plan\n"
                               "- [ ] Angebot [[Kunde|Kunden]] prüfen >2026-07-13 9:30-10:00 !hoch\n"
                               "  * [-] Abgesagt >2026-07-13 11:00 - 25:00\n"
                               "- [ ] Nächste Woche >2026-07-20 08:00-09:00\n"
                               "- [ ] Gestern >2026-07-12 08:00-09:00\n"
                               "- [x] Fertig >2026-07-13 08:00-09:00\n"
                               "- [ ] Schon geblockt >2026-07-13 12:00-13:00 <!-- evt:old -->\n"
                               "- [ ] Wiederverwendet >2026-07-13 16:00-17:00\n"
                               "- [ ] Kaputt >2026-07-13 99:00-10:00\n";
}

TEST_F(ConsoleCommandsTest, BlockCreatesOrReusesBlocksAndRewritesTheLines)
{
    writeNote(kBlockNote);
    // Has the title and start of the task but ends at 16:45 instead of 17:00. It is reused all the
    // same, so a different end does not lead to a second event.
    addEvent("pre-1", "2026-07-13 16:00", "2026-07-13 16:45", "Wiederverwendet");

    EXPECT_TRUE(BlockCommand::run(config, false, calendar, io(), now).ok());
    // The unreadable start is reported without making the run fail. The reused event counts as
    // well, so the sum says 3 although two blocks were made.
    EXPECT_EQ(output.toStdString(),
        "✓ Geblockt: Angebot Kunden prüfen (2026-07-13 9:30) → Arbeit\n"
        "✓ Geblockt: Abgesagt (2026-07-13 11:00) → Arbeit\n"
        "✓ Geblockt: Wiederverwendet (2026-07-13 16:00) → Arbeit\n"
        "⚠️  Zeit nicht lesbar: Kaputt\n"
        "\n3 Event(s) erstellt.\n");
    // A blocked line is written anew: the bullet becomes "-", the date and time move behind the
    // priority, blanks around the dash go, and the marker comes last. Indent and links stay. Lines
    // that were not blocked keep their text to the letter.
    EXPECT_EQ(noteText().toStdString(),
        "# Plan\n"
        "- [ ] Angebot [[Kunde|Kunden]] prüfen !hoch >2026-07-13 9:30-10:00 <!-- evt:uid-1 -->\n"
        "  - [-] Abgesagt >2026-07-13 11:00-25:00 <!-- evt:uid-2 -->\n"
        "- [ ] Nächste Woche >2026-07-20 08:00-09:00\n"
        "- [ ] Gestern >2026-07-12 08:00-09:00\n"
        "- [x] Fertig >2026-07-13 08:00-09:00\n"
        "- [ ] Schon geblockt >2026-07-13 12:00-13:00 <!-- evt:old -->\n"
        "- [ ] Wiederverwendet >2026-07-13 16:00-17:00 <!-- evt:pre-1 -->\n"
        "- [ ] Kaputt >2026-07-13 99:00-10:00\n");

    // Two and not three: the third task took the event that was there.
    ASSERT_EQ(calendar.created.size(), 2);
    const ConsoleCalendar::NewBlock &first = calendar.created[0];
    EXPECT_EQ(first.title, QStringLiteral("Angebot Kunden prüfen"));
    EXPECT_EQ(first.start, at("2026-07-13 09:30"));
    EXPECT_EQ(first.end, at("2026-07-13 10:00"));
    EXPECT_EQ(first.notes, QStringLiteral("Zeitblock aus quorvel\nQuelle: Projekte/Plan.md:2"));
    // The default, since this test leaves blockAlarmMinutes unset.
    EXPECT_EQ(first.alarmMinutesBefore, 5);
    // An end that does not read as a time: the default duration, while the line keeps its text.
    EXPECT_EQ(calendar.created[1].end, at("2026-07-13 12:00"));
}

TEST_F(ConsoleCommandsTest, BlockAllTakesLaterDaysButNeverEarlierOnes)
{
    writeNote(kBlockNote);
    // The flag lets later days in. No event is there to reuse this time, so four blocks are made:
    // the three of today and the one on 20 July.
    EXPECT_TRUE(BlockCommand::run(config, true, calendar, io(), now).ok());
    EXPECT_TRUE(output.contains(QStringLiteral("✓ Geblockt: Nächste Woche (2026-07-20 08:00) → Arbeit\n")));
    EXPECT_FALSE(output.contains(QStringLiteral("Gestern")));
    EXPECT_TRUE(output.endsWith(QStringLiteral("\n4 Event(s) erstellt.\n")));
}

struct AlarmCase
{
    const char *name;
    // Three meanings in one value: absent takes the default of 5 minutes, -1 turns the alarm off,
    // and 0 is an alarm at the start itself.
    std::optional<qint64> configured;
    std::optional<qint64> alarm;
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in that base a second time.
class BlockAlarm : public ConsoleCommandsTest, public ::testing::WithParamInterface<AlarmCase>
{
};

TEST_P(BlockAlarm, FollowsTheConfiguredMinutes)
{
    writeNote("- [ ] A >2026-07-13 9:30-10:00\n");
    config.blockAlarmMinutes = GetParam().configured;
    EXPECT_TRUE(BlockCommand::run(config, false, calendar, io(), now).ok());
    // Stops before the index below if no block was made.
    ASSERT_EQ(calendar.created.size(), 1);
    EXPECT_EQ(calendar.created[0].alarmMinutesBefore, GetParam().alarm);
}

INSTANTIATE_TEST_SUITE_P(Console, BlockAlarm,
    ::testing::Values(AlarmCase { "Absent", std::nullopt, 5 }, AlarmCase { "None", -1, std::nullopt },
        AlarmCase { "AtTheStart", 0, 0 }, AlarmCase { "Fifteen", 15, 15 }),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(ConsoleCommandsTest, BlockWithNothingToDoSaysSo)
{
    // One task lacks a time and the other has its marker, so even with later days let in there is
    // nothing left. That is a normal result and not an error.
    writeNote("- [ ] Ohne Zeit >2026-07-13\n- [ ] Geblockt >2026-07-13 9:00-10:00 <!-- evt:x -->\n");
    EXPECT_TRUE(BlockCommand::run(config, true, calendar, io(), now).ok());
    EXPECT_EQ(output,
        QStringLiteral("Nichts zu blocken — keine terminierte Aufgabe mit Uhrzeit ohne Event gefunden.\n"));
}

TEST_F(ConsoleCommandsTest, BlockStopsAtAChangedLineAndKeepsWhatWasDone)
{
    writeNote("- [ ] A >2026-07-13 9:00-10:00\n- [ ] B >2026-07-13 11:00-12:00\n");
    // Another program edits B while its block is being saved; the rest of the note stays as it is
    // at that moment.
    calendar.onCreate = [this](const ConsoleCalendar::NewBlock &b) {
        if (b.title == u"B")
            mirvo::test::writeFile(note, noteText().replace("- [ ] B >", "- [ ] B geändert >").toUtf8());
    };
    // B's line is no longer the one that was read, so the command stops with an error instead of
    // overwriting it. A's message was printed before that; the closing count is missing.
    EXPECT_FALSE(BlockCommand::run(config, false, calendar, io(), now).ok());
    EXPECT_EQ(output, QStringLiteral("✓ Geblockt: A (2026-07-13 9:00) → Arbeit\n"));
    EXPECT_EQ(noteText(),
        QStringLiteral(
            "- [ ] A >2026-07-13 9:00-10:00 <!-- evt:uid-1 -->\n- [ ] B geändert >2026-07-13 11:00-12:00\n"));
    // The block stays; the next run finds and reuses it.
    EXPECT_EQ(calendar.events_.size(), 2);
}

TEST_F(ConsoleCommandsTest, BlockWithoutTargetCalendarCreatesNothing)
{
    writeNote("- [ ] A >2026-07-13 9:00-10:00\n");
    config.targetCalendarName = QStringLiteral("Fehlt");
    EXPECT_FALSE(BlockCommand::run(config, false, calendar, io(), now).ok());
    // The missing calendar is noticed before any work is done: no event, no output, just the
    // error.
    EXPECT_TRUE(calendar.created.isEmpty());
    EXPECT_TRUE(output.isEmpty());
}

namespace {
// One line for each outcome: the event has moved, is gone, has moved while the task is done, or is
// unchanged.
const char *const kSyncNote = "- [ ] Verschoben >2026-07-13 9:00-10:00 <!-- evt:e1 -->\n"
                              "- [ ] Gelöscht !hoch >2026-07-13 9:00-10:00 <!-- evt:gone -->\n"
                              "- [x] Fertig Zukunft >2026-07-13 9:00-10:00 <!-- evt:e2 -->\n"
                              "- [ ] Gleich >2026-07-13 14:00-15:00 <!-- evt:e3 -->\n";
}

TEST_F(ConsoleCommandsTest, SyncCarriesMovedAndDeletedEventsIntoTheLines)
{
    writeNote(kSyncNote);
    // No event has the id "gone", and the calendar reports nothing unreadable, so sync may take
    // that one as deleted.
    addEvent("e1", "2026-07-14 11:00", "2026-07-14 12:30", "Verschoben");
    addEvent("e2", "2026-07-20 09:00", "2026-07-20 10:00", "Fertig Zukunft");
    addEvent("e3", "2026-07-13 14:00", "2026-07-13 15:00", "Gleich");

    EXPECT_TRUE(SyncCommand::run(config, false, calendar, io(), now).ok());
    // A done task is moved like an open one and also gets the hint, because its event on 20 July
    // lies after the present of 13 July. One line can therefore count twice.
    EXPECT_EQ(output.toStdString(),
        "↔️  Verschoben: Verschoben → 2026-07-14 11:00-12:30\n"
        "🗑  Event gelöscht → Marker entfernt: Gelöscht\n"
        "↔️  Verschoben: Fertig Zukunft → 2026-07-20 09:00-10:00\n"
        "💡 Erledigt, aber Event liegt in der Zukunft: Fertig Zukunft — Event ggf. manuell löschen.\n"
        "\nSync: 2 verschoben, 1 Marker entfernt, 1 Hinweis(e).\n");
    // Just the marker is taken off the deleted event's line; its date and time stay, which makes
    // it a task that can be blocked again.
    EXPECT_EQ(noteText().toStdString(),
        "- [ ] Verschoben >2026-07-14 11:00-12:30 <!-- evt:e1 -->\n"
        "- [ ] Gelöscht !hoch >2026-07-13 9:00-10:00\n"
        "- [x] Fertig Zukunft >2026-07-20 09:00-10:00 <!-- evt:e2 -->\n"
        "- [ ] Gleich >2026-07-13 14:00-15:00 <!-- evt:e3 -->\n");
}

TEST_F(ConsoleCommandsTest, SyncOnAStoreWithoutAccessChangesNothing)
{
    writeNote(kSyncNote);
    // Without access no event can be found, and taking that for deletion would strip the marker
    // from each line. The command has to fail before it touches the note.
    calendar.readable = false;
    EXPECT_FALSE(SyncCommand::run(config, true, calendar, io(), now).ok());
    EXPECT_EQ(noteText(), QString::fromUtf8(kSyncNote));
    EXPECT_TRUE(output.isEmpty());
}

TEST_F(ConsoleCommandsTest, SyncWithoutMarkersSaysSo)
{
    // A time alone is not enough for sync: without a marker there is no event to compare with, and
    // the run still succeeds.
    writeNote("- [ ] A >2026-07-13 9:00-10:00\n");
    EXPECT_TRUE(SyncCommand::run(config, true, calendar, io(), now).ok());
    EXPECT_EQ(output, QStringLiteral("Keine getrackten Aufgaben (ohne evt-Marker).\n"));
}

TEST_F(ConsoleCommandsTest, BlockAndSyncKeepTheLineEndingsOfACrlfNote)
{
    // The last line has no line ending, and must not gain one when it is rewritten.
    writeNote("# Plan\r\n"
              "- [ ] A >2026-07-13 09:30-10:00\r\n"
              "- [ ] Gelöscht >2026-07-13 11:00-12:00 <!-- evt:gone -->\r\n"
              "- [ ] Verschoben >2026-07-13 14:00-15:00 <!-- evt:e1 -->");
    addEvent("e1", "2026-07-13 16:00", "2026-07-13 17:00", "Verschoben");

    // Block goes first and gives A its marker; sync then finds the new event uid-1 at the same
    // time and leaves that line alone. The other two lines already have markers, so block passes
    // over them and sync changes them.
    EXPECT_TRUE(BlockCommand::run(config, false, calendar, io(), now).ok());
    EXPECT_TRUE(SyncCommand::run(config, false, calendar, io(), now).ok());
    EXPECT_EQ(noteText().toStdString(),
        "# Plan\r\n"
        "- [ ] A >2026-07-13 09:30-10:00 <!-- evt:uid-1 -->\r\n"
        "- [ ] Gelöscht >2026-07-13 11:00-12:00\r\n"
        "- [ ] Verschoben >2026-07-13 16:00-17:00 <!-- evt:e1 -->");
}

TEST_F(ConsoleCommandsTest, SyncKeepsTheMarkerOfAnEventItCannotReadAndNamesTheFile)
{
    writeNote(kSyncNote);
    addEvent("e1", "2026-07-14 11:00", "2026-07-14 12:30", "Verschoben");
    addEvent("e2", "2026-07-13 09:00", "2026-07-13 10:00", "Fertig Zukunft");
    addEvent("e3", "2026-07-13 14:00", "2026-07-13 15:00", "Gleich");
    // With these entries the missing event "gone" can no longer be taken as deleted, as it may be
    // in one of the parts that could not be read.
    calendar.unreadable_ = QStringList { QStringLiteral("Kalenderdatei nicht lesbar: /k/Arbeit/gone.ics"),
        QStringLiteral("Kalenderordner nicht lesbar: /k/Privat") };

    const auto failed = SyncCommand::run(config, false, calendar, io(), now);
    // The run fails although the readable events were handled, so the caller learns that the sync
    // is incomplete. The error counts one marker: e1, e2 and e3 were found and are not in doubt.
    ASSERT_FALSE(failed.ok()) << "no error";
    EXPECT_EQ(failed.error().toStdString(),
        "Kalender nicht vollständig lesbar — 1 Marker nicht geprüft und behalten:\n"
        "  Kalenderdatei nicht lesbar: /k/Arbeit/gone.ics\n"
        "  Kalenderordner nicht lesbar: /k/Privat");
    // The move of e1 is still carried out and the summary printed. The done task gets no hint
    // here, since its event began at 09:00 and the present is 10:00.
    EXPECT_EQ(output.toStdString(),
        "↔️  Verschoben: Verschoben → 2026-07-14 11:00-12:30\n"
        "⚠️  Event nicht lesbar → Marker bleibt: Gelöscht\n"
        "\nSync: 1 verschoben, 0 Marker entfernt, 0 Hinweis(e).\n");
    // "9:00" is the event's 09:00: that line has not moved and stays as written.
    EXPECT_EQ(noteText().toStdString(),
        "- [ ] Verschoben >2026-07-14 11:00-12:30 <!-- evt:e1 -->\n"
        "- [ ] Gelöscht !hoch >2026-07-13 9:00-10:00 <!-- evt:gone -->\n"
        "- [x] Fertig Zukunft >2026-07-13 9:00-10:00 <!-- evt:e2 -->\n"
        "- [ ] Gleich >2026-07-13 14:00-15:00 <!-- evt:e3 -->\n");
}

TEST_F(ConsoleCommandsTest, TodaySaysWhichPartsOfTheCalendarItCouldNotRead)
{
    addEvent("e1", "2026-07-13 09:00", "2026-07-13 09:30", "Standup");
    calendar.unreadable_ = QStringList { QStringLiteral("Kalenderordner nicht lesbar: /k/Privat") };
    // Unlike sync, today still succeeds: it changes nothing, so a warning below the events is
    // enough. No note is written in this test, hence the empty task list.
    EXPECT_TRUE(TodayCommand::run(config, calendar, io(), now).ok());
    EXPECT_EQ(output.toStdString(),
        "📅 2026-07-13\n\n"
        "— Termine —\n"
        "  09:00–09:30  Standup  [Arbeit]\n"
        "  ⚠️  Kalenderordner nicht lesbar: /k/Privat\n"
        "\n— Aufgaben heute —\n"
        "  (keine)\n");
}
