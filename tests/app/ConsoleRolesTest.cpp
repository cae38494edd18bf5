/*
 * Runs the program with one console command at a time and checks its exit status, both output
 * streams and what it leaves on disk: the configuration, the note's lines and the calendar items.
 * A test first sets up the vault, calendars and configuration through the fixture; leaving the
 * configuration out is what makes the setup wizard start. Most expected texts are compared whole,
 * so a changed message, order or blank line in the program's German output has to be changed here
 * as well.
 */
#include "app/ConsoleFixture.h"
#include "support/WizardTranscript.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using mirvo::test::ConsoleFixture;
using Result = mirvo::test::MirvoProcess::Result;

namespace {

// Compared with the whole of standard error, so nothing else may be printed there when the wizard
// is cut short.
const QString kWizardEnd
    = QStringLiteral("❌ Eingabe beendet — Einrichtung abgebrochen, nichts gespeichert.\n");

class ConsoleRoles : public ::testing::Test, public ConsoleFixture
{
protected:
    // "Arbeit" is the title the fixture's configuration names as target, so blocks go there.
    // "Privat" is a second source of events. Folder and title differ in case, and the program's
    // output shows the title.
    void storeWithTwoCalendars() const
    {
        addCalendar(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("Arbeit"));
        addCalendar(QStringLiteral("Privat"), QStringLiteral("privat"), QStringLiteral("Privat"));
    }
};

} // namespace

// No calendar is added and no configuration written, yet the wizard has one calendar to offer, the
// local "Mirvo". The day's listing has to follow the wizard's text in the same run.
TEST_F(ConsoleRoles, OnAFreshMachineTodayRunsTheWizardFirstThenPrintsTheDay)
{
    writeNote("- [ ] Angebot >T 09:00-10:00\n");
    // The three input lines answer the vault folder, the calendar's number and the duration. The
    // empty third line accepts the default, which is why the transcript expects 60.
    const Result r = mirvo.run({ QStringLiteral("today") }, (vault() + QStringLiteral("\n1\n\n")).toUtf8());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    const QString expected = mirvo::test::wizardTranscript(QStringLiteral("  [1] Mirvo  —  Konto: Lokal\n"),
                                 mirvo.configFile(), vault(), QStringLiteral("Mirvo (Konto: Lokal)"), 60)
        + dated(QStringLiteral("📅 T\n\n— Termine —\n  (keine)\n\n— Aufgaben heute —\n"
                               "  [→ blockbar] Angebot (09:00-10:00) — Plan.md\n"));
    EXPECT_EQ(r.out.toStdString(), expected.toStdString());

    const QJsonObject saved = QJsonDocument::fromJson(mirvo::test::readFile(mirvo.configFile())).object();
    // QJsonObject returns its keys sorted, so this list has to stay in alphabetical order. It also
    // shows that a first setup writes no other key, such as a vault list.
    EXPECT_EQ(saved.keys(),
        (QStringList { "defaultDurationMinutes", "targetCalendarID", "targetCalendarName", "vaultPath" }));
    EXPECT_EQ(saved.value(QStringLiteral("vaultPath")).toString(), vault());
    EXPECT_EQ(saved.value(QStringLiteral("targetCalendarName")).toString(), QStringLiteral("Mirvo"));
    // The identifier can't be known beforehand, so only its presence is checked.
    EXPECT_FALSE(saved.value(QStringLiteral("targetCalendarID")).toString().isEmpty());
}

// The wizard runs again on a machine that was set up before: "setup" by request, "today" because the
// vault's drive is not mounted.
struct EarlierConfigurationCase
{
    // Also becomes the name of the test instance, so it may hold only letters, digits and
    // underscores and must be unique among the cases.
    const char *command;
    const char *printedFirst; // "%1" stands for the vault folder that is gone
};

class ConsoleWizardOverAnEarlierConfiguration : public ConsoleRoles,
                                                public ::testing::WithParamInterface<EarlierConfigurationCase>
{
};

TEST_P(ConsoleWizardOverAnEarlierConfiguration, KeepsEveryKeyTheWizardDoesNotAsk)
{
    // This folder is never created, which makes the configured vaultPath invalid and sends "today"
    // into the wizard.
    const QString gone = mirvo.home() + QStringLiteral("/Unmounted");
    // Holds the values the wizard asks for, set to old ones, beside keys it does not ask for, such
    // as itemIcons. The gone vault is listed first and the folder about to be chosen second.
    mirvo::test::writeFile(mirvo.configFile(),
        QStringLiteral(R"({"vaultPath": "%1", "targetCalendarName": "Alt", "targetCalendarID": "id-alt",
            "defaultDurationMinutes": 25, "unsplashAccessKey": "key-123", "gitAutoCommit": false,
            "vaults": [{"id": "A1", "path": "%1", "name": "Unmounted", "manualShared": false},
                       {"id": "B2", "path": "%2", "name": "Vault", "manualShared": true}],
            "itemIcons": {"Plan.md": "star"}, "blockAlarmMinutes": 10})")
            .arg(gone, vault())
            .toUtf8());
    const QJsonObject before = QJsonDocument::fromJson(mirvo::test::readFile(mirvo.configFile())).object();
    // A slip in the JSON above would parse to an empty object, and the comparison at the end would
    // then no longer cover the keys that have to survive.
    ASSERT_FALSE(before.isEmpty());

    const Result r = mirvo.run(
        { QString::fromLatin1(GetParam().command) }, (vault() + QStringLiteral("\n1\n30\n")).toUtf8());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Only the beginning is compared, because "today" goes on to print the day after the wizard's
    // text.
    EXPECT_TRUE(
        r.out.startsWith(QString::fromUtf8(GetParam().printedFirst).replace(QStringLiteral("%1"), gone)
            + mirvo::test::wizardTranscript(QStringLiteral("  [1] Mirvo  —  Konto: Lokal\n"),
                mirvo.configFile(), vault(), QStringLiteral("Mirvo (Konto: Lokal)"), 30)))
        << r.out.toStdString();

    const QJsonObject saved = QJsonDocument::fromJson(mirvo::test::readFile(mirvo.configFile())).object();
    const QString calendarId = saved.value(QStringLiteral("targetCalendarID")).toString();
    EXPECT_FALSE(calendarId.isEmpty());
    // The old identifier belongs to the calendar named "Alt". Kept beside the new name, it would
    // leave name and identifier pointing at different calendars.
    EXPECT_NE(calendarId, QStringLiteral("id-alt"));
    // Starting from the old object and replacing only what was asked means that a lost, added or
    // altered key makes the comparison fail.
    QJsonObject expected = before;
    expected.insert(QStringLiteral("vaultPath"), vault());
    expected.insert(QStringLiteral("targetCalendarName"), QStringLiteral("Mirvo"));
    expected.insert(QStringLiteral("targetCalendarID"), calendarId);
    expected.insert(QStringLiteral("defaultDurationMinutes"), 30);
    // The chosen folder, listed second, is now the first vault; both entries are kept as they were.
    const QJsonArray listed = before.value(QStringLiteral("vaults")).toArray();
    expected.insert(QStringLiteral("vaults"), QJsonArray { listed.at(1), listed.at(0) });
    EXPECT_EQ(saved, expected) << QJsonDocument(saved).toJson().toStdString();
}

// With "setup" the wizard's text comes first; with "today" a warning naming the missing folder
// precedes it. The command serves as the instance name.
INSTANTIATE_TEST_SUITE_P(ConsoleRoles, ConsoleWizardOverAnEarlierConfiguration,
    ::testing::Values(EarlierConfigurationCase { "setup", "" },
        EarlierConfigurationCase { "today",
            "⚠️  Konfiguration gefunden, aber vaultPath ungültig (%1) — Einrichtung startet "
            "neu.\n\n" }),
    [](const auto &p) { return std::string(p.param.command); });

// "mirvo setup" on a machine whose vault list names another vault first: the window, the assistant
// server and the console open the first vault of the list, so the chosen folder has to be that one.
struct SetupOverAVaultListCase
{
    // Used only as the suffix of the test's name.
    const char *name;
    bool listed; // the chosen folder is already the list's second vault
};

class SetupOverAVaultList : public ConsoleRoles, public ::testing::WithParamInterface<SetupOverAVaultListCase>
{
};

// The old vault's folder exists here, so the wizard starts because it was asked for and not
// because of an invalid path.
TEST_P(SetupOverAVaultList, TheChosenFolderBecomesTheFirstVaultAndTheOthersStay)
{
    storeWithTwoCalendars();
    const QString other = mirvo.home() + QStringLiteral("/Other");
    QDir().mkpath(other);
    // The listed path ends in a slash while the wizard is given the folder without one. Both have
    // to count as the same vault, or the list would grow to three entries. The text starts with a
    // comma because it is pasted behind the first entry.
    const QString chosenEntry = GetParam().listed
        ? QStringLiteral(
            R"(, {"id": "B2", "path": "%1/", "name": "Mein Vault", "manualShared": true, "icon": "star"})")
              .arg(vault())
        : QString();
    mirvo::test::writeFile(mirvo.configFile(),
        QStringLiteral(R"({"vaultPath": "%1", "targetCalendarName": "Alt", "defaultDurationMinutes": 25,
            "vaults": [{"id": "A1", "path": "%1", "name": "Other", "manualShared": false, "color": "red"}%2]})")
            .arg(other, chosenEntry)
            .toUtf8());

    const Result r = mirvo.run({ QStringLiteral("setup") }, (vault() + QStringLiteral("\n1\n\n")).toUtf8());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QJsonObject saved = QJsonDocument::fromJson(mirvo::test::readFile(mirvo.configFile())).object();
    EXPECT_EQ(saved.value(QStringLiteral("vaultPath")).toString(), vault());
    const QJsonArray vaults = saved.value(QStringLiteral("vaults")).toArray();
    // Two in both cases: either the two listed entries change places, or a new one is put before
    // the single old one.
    ASSERT_EQ(vaults.size(), 2) << QJsonDocument(saved).toJson().toStdString();
    const QJsonObject first = vaults.at(0).toObject();
    if (GetParam().listed) {
        // The entry moves as it is: the path keeps its slash, the name stays "Mein Vault" although
        // the folder is called "Vault", and the icon stays too.
        EXPECT_EQ(first,
            QJsonObject({ { "id", "B2" }, { "path", vault() + u'/' }, { "name", "Mein Vault" },
                { "manualShared", true }, { "icon", "star" } }));
    } else {
        // A new entry takes its name from the folder's last part. Its identifier is new each time,
        // so only the form is checked: upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits.
        EXPECT_EQ(first.value(QStringLiteral("path")).toString(), vault());
        EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("Vault"));
        EXPECT_FALSE(first.value(QStringLiteral("manualShared")).toBool());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                        .match(first.value(QStringLiteral("id")).toString())
                        .hasMatch())
            << first.value(QStringLiteral("id")).toString().toStdString();
    }
    // The former first vault keeps its fields, including the colour, and only loses its place.
    EXPECT_EQ(vaults.at(1).toObject(),
        QJsonObject({ { "id", "A1" }, { "path", other }, { "name", "Other" }, { "manualShared", false },
            { "color", "red" } }));
}

INSTANTIATE_TEST_SUITE_P(ConsoleRoles, SetupOverAVaultList,
    ::testing::Values(
        SetupOverAVaultListCase { "ListedSecond", true }, SetupOverAVaultListCase { "NotListed", false }),
    [](const auto &p) { return std::string(p.param.name); });

// The single input line names a folder that doesn't exist. The wizard rejects it, asks again and
// then meets the end of the input.
TEST_F(ConsoleRoles, TheWizardEndsWithAnErrorWhenTheInputEnds)
{
    // The commands share one home folder. Each finds no configuration only because the one before
    // it saved nothing, which the last check in the loop makes sure of.
    for (const char *command : { "setup", "today", "block", "sync", "ui" }) {
        const Result r = mirvo.run({ QString::fromLatin1(command) }, QByteArray("/no/such/folder\n"));
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, kWizardEnd) << command;
        // The output has to stop right after the repeated question, which has no line break behind
        // it.
        EXPECT_TRUE(
            r.out.endsWith(QStringLiteral("  ✗ Ordner nicht gefunden: /no/such/folder — bitte erneut.\n"
                                          "Pfad zum Vault (Ordner mit deinen .md-Dateien): ")))
            << command;
        EXPECT_FALSE(QFileInfo::exists(mirvo.configFile())) << command;
    }
}

// Covers the sections of the listing at once: events of both calendars, today's tasks with their
// block state, and open tasks from earlier days.
TEST_F(ConsoleRoles, TodayPrintsEventsTodaysAndOverdueTasks)
{
    storeWithTwoCalendars();
    // The later event is written first and in the other calendar, so the expected order comes from
    // the start times and not from the calendars. It has no summary and is therefore printed as
    // "?".
    addEvent(QStringLiteral("Privat"), QStringLiteral("privat"), QStringLiteral("p1"), "T 13:00", "T 14:00");
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("a1"), "T 09:00", "T 09:30",
        "Standup");
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("a2"), "T+1 09:00", "T+1 09:30",
        "Morgen");
    // Each line stands for one case. A link shows its alias, "Kunden", or else its note without
    // the heading, "Projekt". Tasks marked [x] are left out, but [-] is listed like an open one.
    // The evt marker alone makes a task "geblockt", as no event a9 exists in the store. Tomorrow's
    // task appears nowhere.
    writeNote("# Plan\n"
              "- [ ] Angebot [[Kunde|Kunden]] prüfen >T 15:30-16:00 !hoch\n"
              "- [x] Erledigt >T\n"
              "- [-] Abgesagt >T 9:00-9:30\n"
              "- [ ] Geblockt >T 11:00-12:00 <!-- evt:a9 -->\n"
              "- [ ] Ohne Zeit >T\n"
              "- [ ] [[Projekt#Ziel]] klären >T-3\n"
              "- [x] Alt erledigt >T-9\n"
              "- [ ] Morgen >T+1\n");
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("today") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Today's tasks stay in the order of the note, so 15:30 comes before 9:00. Times are printed
    // as they were typed, without a leading zero.
    EXPECT_EQ(r.out.toStdString(),
        dated(QStringLiteral("📅 T\n\n"
                             "— Termine —\n"
                             "  09:00–09:30  Standup  [Arbeit]\n"
                             "  13:00–14:00  ?  [Privat]\n"
                             "\n— Aufgaben heute —\n"
                             "  [→ blockbar] Angebot Kunden prüfen (15:30-16:00) — Plan.md\n"
                             "  [→ blockbar] Abgesagt (9:00-9:30) — Plan.md\n"
                             "  [✓ geblockt] Geblockt (11:00-12:00) — Plan.md\n"
                             "  [  ] Ohne Zeit (ohne Zeit) — Plan.md\n"
                             "\n— Überfällig —\n"
                             "  Projekt klären (>T-3) — Plan.md\n"))
            .toStdString());
}

// A rule the program refuses to expand must not cost the user the rest of the day: the run still
// ends with 0, and the warning goes to standard error.
TEST_F(ConsoleRoles, TodaySaysOnStandardErrorWhichRepetitionItLeftUnexpanded)
{
    storeWithTwoCalendars();
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("a1"), "T 09:00", "T 09:30",
        "Standup");
    // Every minute on the 53rd Monday: libical would search for minutes.
    mirvo::test::writeFile(
        calendarFolder(QStringLiteral("Privat"), QStringLiteral("privat")) + QStringLiteral("/wild.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Hand written//EN\r\nBEGIN:VEVENT\r\nUID:wild\r\n"
        "DTSTAMP:20260101T000000Z\r\nDTSTART:20200106T090000\r\nDTEND:20200106T093000\r\n"
        "SUMMARY:Wild\r\nRRULE:FREQ=MINUTELY;BYDAY=53MO\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("today") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The series counts only with its first date, which lies in January 2020, so "Wild" is missing
    // from today's events.
    EXPECT_EQ(r.out.toStdString(),
        dated(QStringLiteral("📅 T\n\n— Termine —\n  09:00–09:30  Standup  [Arbeit]\n\n"
                             "— Aufgaben heute —\n  (keine)\n"))
            .toStdString());
    // The warning names the item by account, folder and file, quotes the rule and gives the
    // reason, so the user can find and correct it.
    EXPECT_EQ(r.err.toStdString(),
        "⚠️  Privat/privat/wild.ics: Wiederholung „FREQ=MINUTELY;BYDAY=53MO“ nicht ausgewertet: "
        "BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und FREQ=YEARLY; "
        "gezeigt wird nur der erste Termin.\n");
}

// Unlike a rule with a forbidden combination, this one is valid but matches nothing: a month has
// at most five Mondays, so there is no 366th from its end.
TEST_F(ConsoleRoles, TodayListsTheDayBesideSeriesWhoseRuleSelectsNoDay)
{
    storeWithTwoCalendars();
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("a1"), "T 09:00", "T 09:30",
        "Standup");
    // The 366th Monday from the end of a month: legal, and libical searches five centuries for it.
    QString expectedErr;
    // The expected warnings are collected in the order never0 to never9. With a single digit this
    // is also the order by name; a count above ten would make the two differ.
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("never%1.ics").arg(i);
        mirvo::test::writeFile(
            calendarFolder(QStringLiteral("Privat"), QStringLiteral("privat")) + u'/' + name,
            QStringLiteral(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Hand written//EN\r\nBEGIN:VEVENT\r\n"
                "UID:never%1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20200106T090000\r\n"
                "DTEND:20200106T093000\r\nSUMMARY:Nie\r\nRRULE:FREQ=MONTHLY;BYSETPOS=-366;BYDAY=MO\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
                .arg(i)
                .toUtf8());
        // The program prints the rule's parts in its own order: the file has BYSETPOS before
        // BYDAY, the message has it after.
        expectedErr += QStringLiteral(
            "⚠️  Privat/privat/%1: Wiederholung „FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-366“ "
            "nicht ausgewertet: die Regel trifft keinen einzigen Tag; gezeigt wird nur "
            "der erste Termin.\n")
                           .arg(name);
    }
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("today") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
        dated(QStringLiteral("📅 T\n\n— Termine —\n  09:00–09:30  Standup  [Arbeit]\n\n"
                             "— Aufgaben heute —\n  (keine)\n"))
            .toStdString());
    EXPECT_EQ(r.err.toStdString(), expectedErr.toStdString());
}

// Follows three tasks through three runs: one gets a new event, one takes over an event that is
// already there, and one lies too far ahead until --all is given.
TEST_F(ConsoleRoles, BlockWritesBlocksIntoTheStoreAndMarkersIntoTheLines)
{
    storeWithTwoCalendars();
    // Same title and start as the second task, but it ends at 16:45 and not at 17:00. The
    // differing end doesn't keep it from being reused.
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("pre-1"), "T 16:00", "T 16:45",
        "Wiederverwendet");
    writeNote("- [ ] Angebot [[Kunde|Kunden]] prüfen >T 9:30-10:00 !hoch\n"
              "- [ ] Wiederverwendet >T 16:00-17:00\n"
              "- [ ] Nächste Woche >T+7 08:00-09:00\n");
    writeConfig(QStringLiteral(R"(, "blockAlarmMinutes": 10)"));

    const Result r = mirvo.run({ QStringLiteral("block") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The count of 2 includes the reused event, although only one item is added to the calendar.
    EXPECT_EQ(r.out.toStdString(),
        dated(QStringLiteral("✓ Geblockt: Angebot Kunden prüfen (T 9:30) → Arbeit\n"
                             "✓ Geblockt: Wiederverwendet (T 16:00) → Arbeit\n"
                             "\n2 Event(s) erstellt.\n"))
            .toStdString());

    const QStringList lines = noteText().split(u'\n');
    // Rewriting the line moves the date behind "!hoch", so the marker can directly follow the
    // time. The captured group is the new event's UID, needed below to find its file.
    const QRegularExpression marked(QStringLiteral(
        "^- \\[ \\] Angebot \\[\\[Kunde\\|Kunden\\]\\] prüfen !hoch >%1 9:30-10:00 <!-- evt:(.+) -->$")
                                        .arg(day()));
    const auto m = marked.match(lines.value(0));
    ASSERT_TRUE(m.hasMatch()) << lines.value(0).toStdString();
    // The reused event lends its identifier to the line; the task's own end of 17:00 stays.
    EXPECT_EQ(
        lines.value(1), dated(QStringLiteral("- [ ] Wiederverwendet >T 16:00-17:00 <!-- evt:pre-1 -->")));
    EXPECT_EQ(lines.value(2), dated(QStringLiteral("- [ ] Nächste Woche >T+7 08:00-09:00")));

    // One new item in the target calendar, found again by its UID, with the alarm and the source.
    const QStringList items = icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit"));
    ASSERT_EQ(items.size(), 2) << items.join(u' ').toStdString();
    QString created;
    // The file name of the new item is not known, so the items are searched for the captured UID.
    // Long iCalendar lines are folded with a line break and a space, which are taken out so that
    // the texts below can be found in one piece.
    for (const QString &item : items) {
        QString text = QString::fromUtf8(mirvo::test::readFile(
            calendarFolder(QStringLiteral("Büro"), QStringLiteral("arbeit")) + u'/' + item));
        if (text.contains(QStringLiteral("UID:") + m.captured(1)))
            created = text.remove(QStringLiteral("\r\n "));
    }
    ASSERT_FALSE(created.isEmpty());
    EXPECT_TRUE(created.contains(QStringLiteral("SUMMARY:Angebot Kunden prüfen")));
    // The doubled backslash matches the two characters backslash and n, which is how iCalendar
    // writes a line break in a text. The source ends with the task's line in the note, counted
    // from 1.
    EXPECT_TRUE(created.contains(QStringLiteral("Zeitblock aus quorvel\\nQuelle: Plan.md:1")));
    EXPECT_TRUE(created.contains(QStringLiteral("TRIGGER:-PT10M")));

    // The other two tasks already carry markers, so only the one a week ahead is left to block.
    const Result all = mirvo.run({ QStringLiteral("block"), QStringLiteral("--all") });
    EXPECT_EQ(all.out,
        dated(QStringLiteral("✓ Geblockt: Nächste Woche (T+7 08:00) → Arbeit\n\n1 Event(s) erstellt.\n")));
    // By now every task has a marker. Having nothing to do is no error, and neither is the stray
    // argument.
    const Result none = mirvo.run({ QStringLiteral("block"), QStringLiteral("x"), QStringLiteral("--all") });
    EXPECT_EQ(none.out,
        QStringLiteral("Nichts zu blocken — keine terminierte Aufgabe mit Uhrzeit ohne Event gefunden.\n"));
    EXPECT_EQ(none.status, 0);
}

// Blocking the note under one name adds a marker to the line, so the text read under the other
// name no longer matches. The run has to stop there and not write over the change.
TEST_F(ConsoleRoles, AChangedLineAbortsWithStatusOneAndKeepsThePrintedOutput)
{
    storeWithTwoCalendars();
    writeNote("- [ ] A >T 9:00-10:00\n");
    // The same note under a second name: whichever is blocked first changes the line the second
    // one read.
    ASSERT_TRUE(QFile::link(note(), note(QStringLiteral("Zweitname.md"))));
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("block") });
    EXPECT_EQ(r.status, 1);
    // The success line printed before the failure stays, but the closing count is missing.
    EXPECT_EQ(r.out, dated(QStringLiteral("✓ Geblockt: A (T 9:00) → Arbeit\n")));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("❌ "))) << r.err.toStdString();
    // The failed second attempt leaves no further event in the calendar.
    EXPECT_EQ(icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit")).size(), 1);
}

// The vault is a clone of a bare repository, so both the commit and the push of sync can be
// checked without a network.
TEST_F(ConsoleRoles, SyncCarriesCalendarChangesIntoTheLinesAndCommits)
{
    const QString remote = mirvo.home() + QStringLiteral("/remote.git");
    git({ QStringLiteral("init"), QStringLiteral("--bare"), QStringLiteral("-q"), remote }, mirvo.home());
    // The fixture has already made an empty vault folder; the clone creates it anew.
    QDir(vault()).removeRecursively();
    git({ QStringLiteral("clone"), QStringLiteral("-q"), remote, vault() }, mirvo.home());
    storeWithTwoCalendars();
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("e1"), "T+1 10:00", "T+1 11:00",
        "Verschoben");
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("e2"), "T 11:00", "T 12:30",
        "Verlängert");
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("e3"), "T 14:00", "T 15:00",
        "Gleich");
    // One line for each outcome: an event moved to another day, one with a later end, one that no
    // longer exists, and one that agrees with its line.
    writeNote("- [ ] Verschoben >T 9:00-10:00 <!-- evt:e1 -->\n"
              "- [ ] Verlängert >T 11:00-12:00 <!-- evt:e2 -->\n"
              "- [ ] Gelöscht !hoch >T 13:00-14:00 <!-- evt:gone -->\n"
              "- [ ] Gleich >T 14:00-15:00 <!-- evt:e3 -->\n");
    // Git takes -c options only before the subcommand, so this list has to come first. It gives
    // the commit an author even where no identity is configured.
    const QStringList who = { QStringLiteral("-c"), QStringLiteral("user.name=Test"), QStringLiteral("-c"),
        QStringLiteral("user.email=test@example.invalid") };
    git({ QStringLiteral("add"), QStringLiteral("-A") }, vault());
    git(who
            + QStringList { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                QStringLiteral("start") },
        vault());
    // Pushing HEAD avoids naming the branch, since its default name depends on the Git
    // configuration.
    git({ QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("HEAD") },
        vault());
    writeConfig(QStringLiteral(R"(, "gitAutoCommit": true)"));

    const Result r = mirvo.run({ QStringLiteral("sync") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A changed end counts as moved, too, hence 2. The event that agrees with its line is not
    // mentioned.
    EXPECT_EQ(r.out.toStdString(),
        dated(QStringLiteral("↔️  Verschoben: Verschoben → T+1 10:00-11:00\n"
                             "↔️  Verschoben: Verlängert → T 11:00-12:30\n"
                             "🗑  Event gelöscht → Marker entfernt: Gelöscht\n"
                             "\nSync: 2 verschoben, 1 Marker entfernt, 0 Hinweis(e).\n"
                             "✓ Git: committed\n✓ Git: pushed\n"))
            .toStdString());
    // A deleted event takes only the marker with it: the task keeps its date and time and could be
    // blocked again.
    EXPECT_EQ(noteText().toStdString(),
        dated(QStringLiteral("- [ ] Verschoben >T+1 10:00-11:00 <!-- evt:e1 -->\n"
                             "- [ ] Verlängert >T 11:00-12:30 <!-- evt:e2 -->\n"
                             "- [ ] Gelöscht !hoch >T 13:00-14:00\n"
                             "- [ ] Gleich >T 14:00-15:00 <!-- evt:e3 -->\n"))
            .toStdString());
    // Read from the bare repository and not from the vault, so it shows that the commit really
    // arrived there.
    EXPECT_EQ(git({ QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s") }, remote),
        QStringLiteral("quorvel: sync (2 verschoben, 1 entfernt)\n"));

    // Nothing moved now: no Git step, unless --git asks for it anyway.
    const QString nothing = QStringLiteral("\nSync: 0 verschoben, 0 Marker entfernt, 0 Hinweis(e).\n");
    EXPECT_EQ(mirvo.run({ QStringLiteral("sync") }).out, nothing);
    // There is nothing to commit, so only the push is reported.
    EXPECT_EQ(mirvo.run({ QStringLiteral("sync"), QStringLiteral("--git") }).out,
        nothing + QStringLiteral("✓ Git: pushed\n"));
}

// A store that can't be reached must not be taken for an empty one. Otherwise sync would treat
// both events as deleted and strip their markers.
TEST_F(ConsoleRoles, SyncOnAStoreThatWentAwayChangesNoLine)
{
    storeWithTwoCalendars();
    addEvent(
        QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("e1"), "T 09:00", "T 10:00", "A");
    writeNote("- [ ] A >T 9:00-10:00 <!-- evt:e1 -->\n- [ ] B >T 11:00-12:00 <!-- evt:e2 -->\n");
    writeConfig();
    // Shows that the store is readable before it is removed, so the failure below comes from the
    // missing folder.
    ASSERT_EQ(mirvo.run({ QStringLiteral("today") }).status, 0);
    const QString before = noteText();

    // The store's folder is gone (an unmounted disk, a half-finished sync).
    ASSERT_TRUE(QDir(mirvo.calendarDir()).removeRecursively());
    const Result r = mirvo.run({ QStringLiteral("sync") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("❌ "))) << r.err.toStdString();
    EXPECT_EQ(noteText(), before);
}

// The note mixes a task with lines the program has no reason to touch. All three have to keep
// their carriage returns through both rewrites.
TEST_F(ConsoleRoles, BlockAndSyncKeepTheLineEndingsOfACrlfNote)
{
    storeWithTwoCalendars();
    writeNote("# Plan\r\n- [ ] A >T 9:30-10:00\r\nend\r\n");
    writeConfig();

    const Result block = mirvo.run({ QStringLiteral("block") });
    ASSERT_EQ(block.status, 0) << block.err.toStdString();
    // Without the multiline option the anchors span the whole note, so the marker must stand
    // before the carriage return and no line may be added or lost.
    const QRegularExpression marked(
        QStringLiteral("^# Plan\r\n- \\[ \\] A >%1 9:30-10:00 <!-- evt:[^ ]+ -->\r\nend\r\n$").arg(day()));
    EXPECT_TRUE(marked.match(noteText()).hasMatch()) << noteText().toStdString();

    // Another program deletes the block: sync takes the marker off the line again.
    const QStringList items = icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit"));
    // The calendar started empty, so the one item is the block just made, and its file name
    // needn't be known.
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(
        QFile::remove(calendarFolder(QStringLiteral("Büro"), QStringLiteral("arbeit")) + u'/' + items[0]));
    const Result sync = mirvo.run({ QStringLiteral("sync") });
    ASSERT_EQ(sync.status, 0) << sync.err.toStdString();
    // Equal to the note as first written: no space may stay behind where the marker was.
    EXPECT_EQ(noteText(), dated(QStringLiteral("# Plan\r\n- [ ] A >T 9:30-10:00\r\nend\r\n")));
}
