/*
 * Runs the setup wizard on scripted answers and a settable calendar list, then checks the printed
 * dialogue, the returned configuration and the file on disk. The fixture gives each test a
 * temporary home with an existing vault folder, and the answers are used up in the order of the
 * questions: folder, calendar number, duration. Parameterised suites cover input that ends early,
 * the reading of the duration and the clean-up of typed paths.
 */
#include "core/commands/Wizard.h"
#include "support/TestEnv.h"
#include "support/WizardTranscript.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::TempHome;

namespace {

class FakeCalendars : public WizardCalendars
{
public:
    QList<Calendar> calendars;
    bool deny = false;

    Done requestAccess() override
    {
        if (deny)
            return Failure { QStringLiteral("Kein Kalenderzugriff.") };
        return {};
    }
    QList<Calendar> writableCalendars() override { return calendars; }
};

// A dialogue fed from a fixed list of answers, recording everything written.
struct Script
{
    QStringList answers;
    QString output;

    // Both callbacks capture this object, so the script has to outlive the returned io. The tests
    // keep it as a local variable and read its output after the run.
    ConsoleIo io()
    {
        return ConsoleIo { [this](const QString &t) { output += t; },
            [this]() -> std::optional<QString> {
                // An empty list means the input has ended, which is different from an empty string
                // in the list: that stands for Enter pressed without text.
                if (answers.isEmpty())
                    return std::nullopt;
                return answers.takeFirst();
            },
            {} };
    }
};

class WizardTest : public ::testing::Test
{
protected:
    TempHome home;
    FakeCalendars store;
    QString vault;

    void SetUp() override
    {
        vault = home.filePath(QStringLiteral("My Vault"));
        ASSERT_TRUE(QDir().mkpath(vault));
        // Two calendars share the title "Work", and the list is not in the order the dialogue
        // shows. The wizard sorts by account and then title, so 1 is id-work-a, 2 is id-arbeit and
        // 3 is id-work-b. A number applied to this unsorted list would pick the wrong identifier.
        store.calendars = { { QStringLiteral("Work"), QStringLiteral("id-work-b"), QStringLiteral("Büro") },
            { QStringLiteral("Arbeit"), QStringLiteral("id-arbeit"), QStringLiteral("Büro") },
            { QStringLiteral("Work"), QStringLiteral("id-work-a"), QStringLiteral("Arbeitgeber") } };
    }

    // The script is taken by reference so that the caller can read the recorded output afterwards.
    Result<Config> run(Script &script) { return Wizard::run(store, script.io()); }
};

} // namespace

TEST_F(WizardTest, WritesTheWholeDialogueAndSavesExactlyFourKeys)
{
    Script script { { vault, QStringLiteral("2"), QStringLiteral("45") }, {} };
    const Config config = run(script).value();

    const QString expected
        = mirvo::test::wizardTranscript(QStringLiteral("  [1] Work  —  Konto: Arbeitgeber\n"
                                                       "  [2] Arbeit  —  Konto: Büro\n"
                                                       "  [3] Work  —  Konto: Büro\n"),
            Config::path(), vault, QStringLiteral("Arbeit (Konto: Büro)"), 45);
    EXPECT_EQ(script.output.toStdString(), expected.toStdString());

    // Comparing with a configuration that has just these four fields set also shows that the
    // wizard filled in no other field, neither in the returned value nor in the saved file.
    Config four;
    four.vaultPath = vault;
    four.targetCalendarName = QStringLiteral("Arbeit");
    four.targetCalendarID = QStringLiteral("id-arbeit");
    four.defaultDurationMinutes = 45;
    EXPECT_EQ(config, four);
    const auto saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, four);
}

TEST_F(WizardTest, WritesItsKeysIntoAReadableConfigurationAndKeepsAllOthers)
{
    // What the window app wrote before the vault's drive went away: the wizard runs again because
    // vaultPath is gone, but the access key, the vault list and the other settings are the user's.
    const QString gone = home.filePath(QStringLiteral("Unmounted"));
    test::writeFile(Config::path(),
        QStringLiteral(R"({
  "vaultPath": "%1",
  "vaults": [{"id": "A1", "path": "%1", "name": "Unmounted", "manualShared": false, "icon": "folder"},
             {"id": "B2", "path": "%2", "name": "My Vault", "manualShared": true}],
  "targetCalendarName": "Alt",
  "targetCalendarID": "id-alt",
  "defaultDurationMinutes": 25,
  "unsplashAccessKey": "key-123",
  "gitAutoCommit": true,
  "visibleCalendarIDs": ["id-alt", "id-work-a"],
  "laneNames": {"1": "Fokus"},
  "editorMaxWidth": 720
})")
            .arg(gone, vault)
            .toUtf8());
    // The expectation is built from the decoded file instead of by hand, so each setting that
    // decoding keeps is compared later. It must be read before the wizard runs, because the run
    // rewrites the file.
    const std::optional<Config> before = Config::read();
    ASSERT_TRUE(before);

    Script script { { vault, QStringLiteral("2"), QStringLiteral("45") }, {} };
    const Config config = run(script).value();

    // The dialogue is the same as on a fresh machine.
    EXPECT_EQ(script.output.toStdString(),
        mirvo::test::wizardTranscript(QStringLiteral("  [1] Work  —  Konto: Arbeitgeber\n"
                                                     "  [2] Arbeit  —  Konto: Büro\n"
                                                     "  [3] Work  —  Konto: Büro\n"),
            Config::path(), vault, QStringLiteral("Arbeit (Konto: Büro)"), 45)
            .toStdString());
    Config expected = *before;
    expected.vaultPath = vault;
    expected.targetCalendarName = QStringLiteral("Arbeit");
    expected.targetCalendarID = QStringLiteral("id-arbeit");
    expected.defaultDurationMinutes = 45;
    // The chosen folder, listed second, is now the first vault; both entries are kept as they were.
    expected.vaults = QList<VaultConfig> { before->vaults->at(1), before->vaults->at(0) };
    EXPECT_EQ(config, expected) << config.encode().toStdString();
    EXPECT_EQ(Config::read(), expected) << test::readFile(Config::path()).toStdString();
    // The old file could be decoded, so its settings were merged and no copy is put aside.
    EXPECT_FALSE(QFileInfo::exists(Config::path() + QStringLiteral(".unreadable")));
}

TEST_F(WizardTest, AnUnreadableConfigurationIsKeptAsideAndTheFourKeysAreSaved)
{
    // This is well-formed JSON that still counts as unreadable as a configuration. Its access key
    // therefore does not reach the new file and survives only in the copy put aside, which has to
    // match byte for byte.
    const QByteArray broken = R"({"vaultPath": "/v", "unsplashAccessKey": "key-123", "liveRender": "yes"})";
    test::writeFile(Config::path(), broken);

    // The empty third answer accepts the default duration of 60, and number 1 is the "Work"
    // calendar of the account "Arbeitgeber".
    Script script { { vault, QStringLiteral("1"), QString() }, {} };
    const Config config = run(script).value();

    Config four;
    four.vaultPath = vault;
    four.targetCalendarName = QStringLiteral("Work");
    four.targetCalendarID = QStringLiteral("id-work-a");
    four.defaultDurationMinutes = 60;
    EXPECT_EQ(config, four);
    EXPECT_EQ(Config::read(), four);
    EXPECT_EQ(test::readFile(Config::path() + QStringLiteral(".unreadable")), broken);
}

TEST_F(WizardTest, RepeatsUntilAFolderAndANumberAreGiven)
{
    const QString file = home.write(QStringLiteral("note.md"), "x");
    // The folder question uses three answers: the empty one is reported as "(leer)", the path of a
    // regular file is rejected too, and the vault is accepted. The number question then rejects
    // "0", "4", "x" and the empty answer, which makes the four messages counted below. " 3 " is
    // accepted despite its spaces and picks id-work-b.
    Script script { { QString(), file, vault, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("x"),
                        QString(), QStringLiteral(" 3 ") },
        {} };
    const Config config = run(script).value();
    EXPECT_TRUE(
        script.output.contains(QStringLiteral("  ✗ Ordner nicht gefunden: (leer) — bitte erneut.\n")));
    EXPECT_TRUE(script.output.contains(
        QStringLiteral("  ✗ Ordner nicht gefunden: ") + file + QStringLiteral(" — bitte erneut.\n")));
    EXPECT_EQ(script.output.count(QStringLiteral("  ✗ Bitte eine Zahl zwischen 1 und 3 eingeben.\n")), 4);
    EXPECT_EQ(config.targetCalendarID, QStringLiteral("id-work-b"));
    // The input ended at the duration question: the default stands.
    EXPECT_EQ(config.defaultDurationMinutes, 60);
}

TEST_F(WizardTest, ReportsAGitRepository)
{
    ASSERT_TRUE(QDir(vault).mkdir(QStringLiteral(".git")));
    // A leading plus sign is accepted as part of the number, so "+1" chooses the first calendar.
    Script script { { vault, QStringLiteral("+1"), QString() }, {} };
    ASSERT_TRUE(run(script).ok());
    EXPECT_TRUE(script.output.contains(QStringLiteral("  ✓ Git-Repo erkannt — Auto-Commit ist aktiv.\n\n")));
}

struct EndOfInputCase
{
    const char *name;
    // Length of the prefix of the two answers that the script gets before its input ends.
    int answersGiven; // of: vault, number
};

class WizardEndOfInput : public WizardTest, public ::testing::WithParamInterface<EndOfInputCase>
{
};

TEST_P(WizardEndOfInput, EndsWithAnErrorAndSavesNothing)
{
    // With 0 the script is empty and the folder question meets the end of input; with 1 the vault
    // is answered and the calendar number meets it. The duration question is not a case here,
    // because the end of input there means the default and the wizard succeeds.
    Script script { QStringList { vault, QStringLiteral("1") }.mid(0, GetParam().answersGiven), {} };
    const auto failed = run(script);
    ASSERT_FALSE(failed.ok()) << "the wizard went on without input";
    EXPECT_EQ(
        failed.error(), QStringLiteral("Eingabe beendet — Einrichtung abgebrochen, nichts gespeichert."));
    EXPECT_FALSE(QFileInfo::exists(Config::path()));
}

// The last argument turns the name of each case into the test's name, so a failure report tells
// which question was being asked. GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Wizard, WizardEndOfInput,
    ::testing::Values(
        EndOfInputCase { "AtTheVaultQuestion", 0 }, EndOfInputCase { "AtTheCalendarNumber", 1 }),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(WizardTest, StopsWithoutWritableCalendarOrAccess)
{
    // With no calendar to offer, the dialogue ends on the hint about creating one, and the run
    // fails although the folder was answered.
    store.calendars.clear();
    Script noCalendar { { vault }, {} };
    EXPECT_FALSE(run(noCalendar).ok());
    EXPECT_TRUE(noCalendar.output.endsWith(QStringLiteral("(ein Kalender im vdir-Ordner)\n")));

    // The calendar list is still empty here, so the failure alone would not show that access was
    // refused. The absent heading of step 2 does: the wizard stopped before it got to the
    // calendars. The last check covers both runs, as neither may leave a file.
    store.deny = true;
    Script denied { { vault }, {} };
    EXPECT_FALSE(run(denied).ok());
    EXPECT_FALSE(denied.output.contains(QStringLiteral("Schritt 2/3")));
    EXPECT_FALSE(QFileInfo::exists(Config::path()));
}

struct DurationCase
{
    const char *answer;
    qint64 minutes;
};

class WizardDuration : public WizardTest, public ::testing::WithParamInterface<DurationCase>
{
};

// The duration falls back quietly instead of being asked again, unlike the folder and the calendar
// number.
TEST_P(WizardDuration, FallsBackToSixtyBelowOneOrOnAnythingButANumber)
{
    Script script { { vault, QStringLiteral("1"), QString::fromUtf8(GetParam().answer) }, {} };
    EXPECT_EQ(run(script).value().defaultDurationMinutes, GetParam().minutes);
}

// Surrounding spaces are ignored, so " 90 " gives 90. "4.5" is not cut down to 4 but counts as no
// number, and the twenty nines exceed a 64-bit integer, so both give 60.
INSTANTIATE_TEST_SUITE_P(Wizard, WizardDuration,
    ::testing::Values(DurationCase { "", 60 }, DurationCase { "abc", 60 }, DurationCase { "0", 60 },
        DurationCase { "-5", 60 }, DurationCase { "45", 45 }, DurationCase { " 90 ", 90 },
        DurationCase { "4.5", 60 }, DurationCase { "99999999999999999999", 60 }));

struct PathCase
{
    const char *typed; // "%V" stands for the vault folder below HOME, "%H" for HOME
    const char *expected;
};

class WizardNormalize : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(WizardNormalize, TurnsTypedOrDraggedPathsIntoPlainOnes)
{
    // The temporary home has to exist before the paths are expanded, since "~" is expected to
    // resolve to its folder.
    TempHome home;
    auto expand
        = [&](const char *s) { return QString::fromUtf8(s).replace(QStringLiteral("%H"), home.path()); };
    EXPECT_EQ(Wizard::normalize(expand(GetParam().typed)), expand(GetParam().expected));
}

// One pair of single quotes is removed first and then one pair of double quotes. That is why
// '"/a/b"' loses both, while "'/a/b'" keeps its inner single quotes. A lone quote is not a pair
// and stays, a backslash before a space is dropped, and "~" is replaced only at the start, so
// "/a/~b" is unchanged.
INSTANTIATE_TEST_SUITE_P(Wizard, WizardNormalize,
    ::testing::Values(PathCase { "  '/a/My Vault'  \n", "/a/My Vault" },
        PathCase { "\"/a/My Vault\"", "/a/My Vault" }, PathCase { "'\"/a/b\"'", "/a/b" },
        PathCase { "\"'/a/b'\"", "'/a/b'" }, PathCase { "/a/My\\ Vault", "/a/My Vault" },
        PathCase { "~/Notes", "%H/Notes" }, PathCase { "~", "%H" }, PathCase { "/a/~b", "/a/~b" },
        PathCase { "'", "'" }, PathCase { "", "" }));
