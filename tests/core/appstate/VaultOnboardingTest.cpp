/*
 * Checks how a user gets a first vault: createExampleVault makes a new folder with notes under the
 * documents folder, and adoptVaultFolder takes one that exists. Both enter the vault in the
 * configuration, add the templates and report through the status text. The tests hand in the
 * moment of creation, so the dates and times in the notes are fixed. Results are mostly read back
 * from the disk, including the saved configuration.
 */
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/VaultOnboarding.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A state with no vault at all, as on a first start; the documents folder is HOME/Documents.
struct FirstStart : TaskRig
{
    FirstStart(const std::function<void(Config &)> &more = {})
        : TaskRig([more](Config &c) {
            // Clearing comes first, so a test's own settings are applied last. An empty function
            // has to be skipped, since calling one throws.
            c.vaultPath.clear();
            if (more)
                more(c);
        })
    { }
    QString documents() const { return home.home.filePath("Documents"); }
    QString status() const { return state->status().text(); }
};

// The destructor puts English back even when a failed assertion leaves the test early, so later
// tests do not compare German texts.
struct GermanInterface
{
    GermanInterface() { Localization::setActiveLanguage("de"); }
    ~GermanInterface() { Localization::setActiveLanguage("en"); }
};

// Carries its zone with it, so the moment is the same whatever zone the machine is in.
QDateTime berlin(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 7, 13), QTime(hour, minute, second), QTimeZone("Europe/Berlin"));
}

} // namespace

TEST(ExampleVault, WritesBothNotesByteForByteAdoptsTheFolderAndOpensTheWelcomeNote)
{
    FirstStart rig;
    VaultOnboarding(*rig.state).createExampleVault(berlin(13, 20));
    const QString root = rig.documents() + "/Mirvo Example";

    const QString welcome = QString::fromUtf8(readFile(root + "/Welcome to Mirvo.md"));
    const QStringList lines = welcome.split('\n');
    // Stops the test here if the count is wrong, because the checks below read lines by fixed
    // index.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_FALSE(welcome.endsWith('\n'));
    EXPECT_EQ(lines[8], "- [ ] Look at the example project >2026-07-13");
    // Made at 13:20, so the timed task starts at 15:00: the full hour after 14:20.
    EXPECT_EQ(lines[9], "- [ ] Have a coffee and read this note >2026-07-13 15:00-16:00");
    EXPECT_EQ(lines[14], "- **Daily Notes/** — one note per day, created by the plus button");
    EXPECT_EQ(readFile(root + "/Projects/Website relaunch.md"),
        "# Website relaunch\n\nAn example: a project note holds its tasks, the overview collects them.\n\n"
        "## Tasks\n- [/] Draft the new start page >2026-07-13 !high\n- [ ] Ask the agency for a quote\n"
        "- [x] Collect the old texts\n\n## Notes\n\nThe checkbox character carries the state: `[ ]` open, "
        "`[/]` in progress, `[>]` waiting, `[x]` done, `[-]` cancelled. Drag a card in the Kanban board and "
        "the character in the file changes with it.");
    // The unfilled texts, measured with their placeholders.
    EXPECT_EQ(VaultOnboarding::welcomeNote({ "%1$@", "%2$@", "%3$@" }, "%4$@").toUtf8().size(), 755);
    EXPECT_EQ(VaultOnboarding::projectNote("%@").toUtf8().size(), 410);

    for (const char *name : { "Daily Note.md", "Meeting.md", "Task.md" })
        EXPECT_TRUE(QFile::exists(root + "/Templates/" + name)) << name;
    EXPECT_TRUE(QFile::exists(root + "/Daily Notes/2026-07-13.md"));
    // Read from the disk and not from the running state, to show that the vault was saved.
    const Config saved = *Config::read();
    ASSERT_EQ(saved.resolvedVaults().size(), 1);
    EXPECT_EQ(saved.resolvedVaults()[0].path, root);
    EXPECT_EQ(saved.dailyNotesFolder, "Daily Notes");
    EXPECT_EQ(saved.taskNotesFolder, "Tasks");
    EXPECT_EQ(rig.status(), "Example vault created: Mirvo Example");
    EXPECT_EQ(rig.state->note().openedFile(), root + "/Welcome to Mirvo.md");

    // The welcome note's two tasks are dated today, one of them timed; the project's three follow.
    rig.settle();
    QStringList found;
    for (const VaultTask &t : rig.state->tasks().all()) {
        // Limited to the two notes, so tasks from the templates or the daily note cannot disturb
        // the list.
        if (t.file.endsWith("/Welcome to Mirvo.md") || t.file.endsWith("/Website relaunch.md"))
            found << t.title + (t.start ? " @" + *t.start : QString());
    }
    // Sorted, so the comparison does not depend on the order of the index.
    found.sort();
    EXPECT_EQ(found,
        (QStringList { "Ask the agency for a quote", "Collect the old texts", "Draft the new start page",
            "Have a coffee and read this note @15:00", "Look at the example project" }));
}

struct TimesRow
{
    const char *name;
    int hour, minute, second;
    const char *start, *end;
};

class ExampleTimes : public testing::TestWithParam<TimesRow>
{
};

TEST_P(ExampleTimes, TheTimedTaskStartsAtTheFullHourAfterTheNextHour)
{
    const TimesRow &row = GetParam();
    // Makes the local zone the one the rows are written in.
    const ScopedZone zone("Europe/Berlin");
    const auto times = VaultOnboarding::exampleTimes(berlin(row.hour, row.minute, row.second));
    EXPECT_EQ(times.today, "2026-07-13") << "the date stays today's";
    EXPECT_EQ(times.start, row.start);
    EXPECT_EQ(times.end, row.end);
}

// An hour is added and the result goes up to the next full hour unless its minutes are zero;
// seconds do not count. So 13:20 gives 14:20 and then 15:00, but 13:00:30 gives 14:00. From 23:20
// the times run past midnight to 01:00.
INSTANTIATE_TEST_SUITE_P(Clock, ExampleTimes,
    testing::Values(TimesRow { "TwentyPast", 13, 20, 0, "15:00", "16:00" },
        TimesRow { "OnTheHour", 13, 0, 0, "14:00", "15:00" },
        TimesRow { "InTheFirstMinuteOfTheHour", 13, 0, 30, "14:00", "15:00" },
        TimesRow { "LateEvening", 23, 20, 0, "01:00", "02:00" }),
    [](const auto &row) { return std::string(row.param.name); });

// The window hands over the moment on the local clock. Made at half a minute past nine, with the
// zone's offset in half hours, the task starts at ten, not eleven.
TEST(ExampleVault, MadeInTheFirstMinuteOfAnHourItsTaskStartsAnHourLater)
{
    // Set before the moment is built, which has no zone of its own and so is local time here. Nine
    // o'clock is 03:30 in UTC, so full hours have to be found on the local clock.
    const ScopedZone zone("Asia/Kolkata");
    FirstStart rig;
    VaultOnboarding(*rig.state).createExampleVault(QDateTime(QDate(2026, 7, 13), QTime(9, 0, 30)));
    const QString welcome = readFile(rig.documents() + "/Mirvo Example/Welcome to Mirvo.md");
    EXPECT_TRUE(welcome.contains("- [ ] Have a coffee and read this note >2026-07-13 10:00-11:00\n"))
        << welcome.toStdString();
}

// A folder holds the first name and a plain file the second, so the vault becomes number 3. The
// configured daily folder shows up in the welcome text as well as on the disk.
TEST(ExampleVault, TakesTheNextFreeNameAndAConfiguredDailyFolder)
{
    FirstStart rig([](Config &c) { c.dailyNotesFolder = "Journal"; });
    QDir().mkpath(rig.documents() + "/Mirvo Example");
    writeFile(rig.documents() + "/Mirvo Example 2", "a file counts too");
    VaultOnboarding(*rig.state).createExampleVault(berlin(9, 30));
    const QString root = rig.documents() + "/Mirvo Example 3";
    EXPECT_EQ(rig.status(), "Example vault created: Mirvo Example 3");
    EXPECT_TRUE(readFile(root + "/Welcome to Mirvo.md").contains("- **Journal/** — one note per day"));
    EXPECT_TRUE(QFile::exists(root + "/Journal/2026-07-13.md"));
    EXPECT_FALSE(Config::read()->taskNotesFolder.has_value())
        << "a configured folder keeps both names as they are";
}

TEST(ExampleVault, AFolderThatCannotBeMadeSaysWhyAndAddsNoVault)
{
    FirstStart rig;
    // A file where the documents folder should be: nothing can be made below it, root or not.
    writeFile(rig.documents(), "not a folder");
    VaultOnboarding(*rig.state).createExampleVault(berlin(9, 30));
    EXPECT_EQ(rig.status(), "Example vault could not be created: Not a directory");
    EXPECT_TRUE(rig.state->vaults().list().isEmpty());
    // A configuration that was never written counts as having no vault, just like one with an
    // empty list.
    EXPECT_FALSE(Config::read().has_value() && !Config::read()->resolvedVaults().isEmpty());
}

// The language decides the status text and the folder names, which also appear inside the welcome
// note, but not the wording around them.
TEST(ExampleVault, TheNotesStayEnglishInAGermanInterface)
{
    FirstStart rig;
    const GermanInterface german;
    VaultOnboarding(*rig.state).createExampleVault(berlin(13, 20));
    const QString root = rig.documents() + "/Mirvo Example";
    EXPECT_EQ(rig.status(), "Beispiel-Vault angelegt: Mirvo Example");
    const QString welcome = QString::fromUtf8(readFile(root + "/Welcome to Mirvo.md"));
    EXPECT_TRUE(welcome.startsWith("# Welcome to Mirvo\n"));
    EXPECT_TRUE(welcome.contains("- **Tagesnotizen/** — one note per day"));
    EXPECT_TRUE(QFile::exists(root + "/Tagesnotizen/2026-07-13.md"));
    EXPECT_EQ(Config::read()->taskNotesFolder, "Aufgaben");
}

TEST(AdoptVaultFolder, AFileIsRefusedAndAFolderAdoptedOnce)
{
    FirstStart rig;
    VaultOnboarding onboarding(*rig.state);
    const QString file = rig.home.home.filePath("note.md");
    writeFile(file, "# x\n");
    onboarding.adoptVaultFolder(file);
    EXPECT_EQ(rig.status(), "That is not a folder.");
    EXPECT_TRUE(rig.state->config().resolvedVaults().isEmpty());

    const QString folder = rig.home.home.filePath("My Notes");
    QDir().mkpath(folder);
    onboarding.adoptVaultFolder(folder);
    // Adopting the same folder again is no error: the status is the usual one and the
    // configuration keeps a single entry.
    onboarding.adoptVaultFolder(folder);
    EXPECT_EQ(rig.status(), "Vault: My Notes");
    EXPECT_EQ(Config::read()->resolvedVaults().size(), 1);
    EXPECT_TRUE(QFile::exists(folder + "/Templates/Task.md"));
    EXPECT_EQ(Config::read()->dailyNotesFolder, "Daily Notes");
}
