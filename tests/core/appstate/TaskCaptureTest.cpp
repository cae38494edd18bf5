/*
 * Follows a new task from the capture call to the file it ends up in. Depending on configuration
 * and arguments that is the daily note, the inbox, a given note or a task note of its own. Each
 * rig-based test works in its own vault and compares the written text and the status line. Much of
 * the follow-up work runs later: settling the rig lets the re-index and automatic blocking finish,
 * and these can replace the status and rewrite the line, so results of the capture itself are
 * checked first. The last test takes the whole way through calendar and git.
 */
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskNotes.h"
#include "core/appstate/WatcherPause.h"
#include "core/git/Git.h"

using namespace mirvo;
using mirvo::test::TaskRig;
using mirvo::test::waitUntil;

namespace {

// Settings left at nullopt stand for "not configured" and show the built-in defaults.
struct CaptureCase
{
    const char *name;
    std::optional<QString> taskCapture;
    std::optional<QString> taskFolder;
    // Unset and empty differ: nullopt leads to the folder Tagesnotizen, while an empty string puts
    // daily notes in the root of the vault.
    std::optional<QString> dailyNotesFolder;
    QByteArray dailyTemplate; // written to Templates/Tagesnotiz.md when not empty
    const char *expectedFile;
    const char *expectedText;
};

class TaskCaptureCases : public testing::TestWithParam<CaptureCase>
{
};

TEST_P(TaskCaptureCases, WritesTheLineIntoTheDefaultPlace)
{
    const CaptureCase &c = GetParam();
    TaskRig rig([&](Config &config) {
        config.taskCapture = c.taskCapture;
        config.taskFolder = c.taskFolder;
        config.dailyNotesFolder = c.dailyNotesFolder;
    });
    if (!c.dailyTemplate.isEmpty())
        rig.write("Templates/Tagesnotiz.md", c.dailyTemplate);
    // The spaces around the title must be gone in both the line and the status. No target is
    // given, so the configuration decides the place; the start time has no end, so the line gets
    // 9:00 without a range.
    rig.state->capture().addTask("  Buy milk  ", TaskStatus::open, "2026-07-13", "9:00", std::nullopt,
        TaskPriority::low, std::nullopt, false);
    // Read before settling, because the blocking that follows may set a status of its own and add
    // a marker to the line.
    EXPECT_EQ(rig.state->status().text(), "Task created: Buy milk");
    EXPECT_EQ(rig.read(c.expectedFile).toStdString(), c.expectedText);
    rig.settle();
}

// In the template case `{{date}}` becomes 2026-07-13, and the empty checkbox under the tasks
// heading is filled in instead of getting a second line below it. The inbox is created with its
// heading when it does not exist, at the root or in the configured task folder.
INSTANTIATE_TEST_SUITE_P(Places, TaskCaptureCases,
    testing::Values(
        CaptureCase { "DailyBuiltIn", {}, {}, {}, {}, "Tagesnotizen/2026-07-13.md",
            "# 2026-07-13\n\n## Tasks\n- [ ] Buy milk >2026-07-13 9:00 !niedrig\n\n## Notes\n\n" },
        CaptureCase { "DailyFromTemplateInRoot", {}, {}, QString(),
            "# {{date}}\n\n## Aufgaben\n- [ ]\n\n## Log\n", "2026-07-13.md",
            "# 2026-07-13\n\n## Aufgaben\n- [ ] Buy milk >2026-07-13 9:00 !niedrig\n\n## Log\n" },
        CaptureCase { "Inbox", QString("inbox"), {}, {}, {}, "Inbox.md",
            "# Inbox\n\n- [ ] Buy milk >2026-07-13 9:00 !niedrig\n" },
        CaptureCase { "InboxInFolder", QString("inbox"), QString("Eingang"), {}, {}, "Eingang/Inbox.md",
            "# Inbox\n\n- [ ] Buy milk >2026-07-13 9:00 !niedrig\n" }),
    [](const testing::TestParamInfo<CaptureCase> &p) { return std::string(p.param.name); });

TEST(TaskCaptureTest, EmptyTitleDoesNothingAndATargetMustBeAVaultNote)
{
    TaskRig rig;
    // Lies in the test's home folder but not in the vault, so it must be refused as a target
    // although it exists.
    const QString outside = rig.home.home.write("elsewhere.md", "# Mine\n");
    rig.state->capture().addTask(
        "  \t ", TaskStatus::open, {}, {}, {}, TaskPriority::none, std::nullopt, false);
    EXPECT_EQ(rig.state->status().text(), "");
    // An empty title must stop the capture before the daily note is created, not just before the
    // line is added.
    EXPECT_FALSE(QFileInfo::exists(rig.note("Tagesnotizen/2026-07-13.md")));

    rig.state->capture().addTask("X", TaskStatus::open, {}, {}, {}, TaskPriority::none, outside, false);
    EXPECT_TRUE(rig.state->status().text().startsWith("Create task failed: "));
    EXPECT_EQ(mirvo::test::readFile(outside), "# Mine\n");

    // A note of the vault that cannot be read is reported, never written over.
    const QString broken = rig.write("Broken.md", "\xff\xfe");
    // The two bytes are not valid UTF-8. Treating the failed read as an empty note would replace
    // the file's content with the new task.
    rig.state->capture().addTask("X", TaskStatus::open, {}, {}, {}, TaskPriority::none, broken, false);
    EXPECT_TRUE(rig.state->status().text().startsWith("Create task failed: "));
    EXPECT_EQ(mirvo::test::readFile(broken), "\xff\xfe");
    rig.settle();
}

TEST(TaskCaptureTest, WithANoteTheTaskLivesInItsOwnTaskNote)
{
    TaskRig rig;
    const QString target = rig.write("Projekt.md", "# Projekt\n\n## Tasks\n");
    // The final `true` asks for a note of its own. The colon in the title becomes a hyphen, and
    // the file name, the link and the heading all use this changed form, so the link finds its
    // file.
    rig.state->capture().addTask(
        "Angebot: prüfen", TaskStatus::inProgress, "2026-07-14", {}, {}, TaskPriority::high, target, true);
    // The target gets a plain link without a checkbox; otherwise the task would be there twice,
    // once as a line and once as a note.
    EXPECT_EQ(rig.read("Projekt.md"), "# Projekt\n\n## Tasks\n- [[Angebot- prüfen]]\n");
    const QString note = rig.read("Aufgaben/Angebot- prüfen.md");
    // Only the beginning is compared, since more of the template follows. The creation date is the
    // rig's current day, while the due date is the one passed in.
    EXPECT_TRUE(note.startsWith("---\ntyp: aufgabe\nstatus: in-arbeit\nfaellig: 2026-07-14\nprio: hoch\n"
                                "angelegt: 2026-07-13\n---\n\n# Angebot- prüfen\n\n**From:** [[Projekt]]"))
        << note.toStdString();
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Aufgaben/Angebot- prüfen.md"));
    rig.reindex();
    bool found = false;
    // The new note must come back from the index as a front matter task with its status, which
    // shows that the written words can be read again.
    for (const VaultTask &t : rig.state->tasks().all())
        found |= t.source == VaultTask::Source::frontmatter && t.status == TaskStatus::inProgress;
    EXPECT_TRUE(found) << rig.state->tasks().all().size();
}

TEST(TaskCaptureTest, StatusTextsInGerman)
{
    TaskRig rig;
    Localization::setActiveLanguage("de");
    EXPECT_EQ(rig.state->capture().defaultTaskTargetLabel(), "Tagesnotiz");
    rig.state->capture().addTask(
        "Milch", TaskStatus::open, "2026-07-13", "15:00", "16:00", TaskPriority::none, std::nullopt, false);
    EXPECT_EQ(rig.state->status().text(), "Aufgabe angelegt: Milch");
    // The capture's re-index ends with the automatic blocking of the new timed task.
    rig.settle();
    EXPECT_EQ(rig.state->status().text(), "1 Aufgabe in den Kalender eingetragen");
    // Blocking has changed the line since it was captured, so the index must read it again before
    // the task is taken from it; an outdated copy would be refused.
    rig.reindex();
    // Index 3 follows from the German daily note: date heading, blank line, tasks heading, then
    // the task.
    rig.state->taskEdits().setTaskStatus(rig.task("Tagesnotizen/2026-07-13.md", 3), TaskStatus::onHold);
    EXPECT_EQ(rig.state->status().text(), "Milch: Delegiert / wartet");
    rig.settle();
}

// The language can change within a process (tests do it; so may a later settings change): the
// template of a new task note comes in the language in force when the note is made.
TEST(TaskCaptureTest, TheTaskNoteTemplateFollowsTheInterfaceLanguage)
{
    // Switching to German and back to English shows that the text is looked up on each call and
    // not kept from the first one.
    Localization::setActiveLanguage("en");
    EXPECT_TRUE(TaskNotes::taskNoteTemplate().contains("\n## Goal\n"))
        << TaskNotes::taskNoteTemplate().toStdString();
    Localization::setActiveLanguage("de");
    EXPECT_TRUE(TaskNotes::taskNoteTemplate().contains("\n## Ziel\n"))
        << TaskNotes::taskNoteTemplate().toStdString();
    Localization::setActiveLanguage("en");
    EXPECT_TRUE(TaskNotes::taskNoteTemplate().contains("\n## Goal\n"))
        << TaskNotes::taskNoteTemplate().toStdString();
    // Chosen anew from the environment at the next use, as at the start of the process.
    Localization::setActiveLanguage(QString());
}

TEST(TaskCaptureTest, EnsureDailyNoteLeavesAnExistingNoteAlone)
{
    TaskRig rig;
    // The content has no heading at all, so any attempt to complete the note from the template
    // would show.
    const QString path = rig.write("Tagesnotizen/2026-07-13.md", "mine");
    EXPECT_EQ(rig.state->capture().ensureDailyNote(QDate(2026, 7, 13)), path);
    EXPECT_EQ(rig.read("Tagesnotizen/2026-07-13.md"), "mine");
    EXPECT_EQ(rig.state->capture().defaultTaskTargetLabel(), "Daily Note");
    // There is no note for the 14th yet, so opening the day has to create it first.
    rig.state->capture().openDailyNote(QDate(2026, 7, 14));
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Tagesnotizen/2026-07-14.md"));
    EXPECT_EQ(rig.read("Tagesnotizen/2026-07-14.md"), "# 2026-07-14\n\n## Tasks\n\n## Notes\n\n");
}

// A daily note made without a template has its headings in the interface language, the tasks
// heading being the one the notes settings name as the place of new tasks.
TEST(TaskCaptureTest, ADailyNotesHeadingsFollowTheInterfaceLanguageAndTheSettingsHintNamesThem)
{
    struct Case
    {
        const char *language;
        const char *note;
        const char *heading; // as the settings hint quotes it
    };
    for (const Case &c : { Case { "de", "# 2026-07-14\n\n## Aufgaben\n\n## Notizen\n\n", "„## Aufgaben“" },
             Case { "en", "# 2026-07-14\n\n## Tasks\n\n## Notes\n\n", "\"## Tasks\"" } }) {
        SCOPED_TRACE(c.language);
        // A new vault for each language: in a shared one the second pass would find the first note
        // of the 14th and leave it unchanged.
        TaskRig rig;
        Localization::setActiveLanguage(QString::fromLatin1(c.language));
        rig.state->capture().ensureDailyNote(QDate(2026, 7, 14));
        EXPECT_EQ(rig.read("Tagesnotizen/2026-07-14.md"), c.note);
        // The English sentence is also the key of the translation, so it must match the text in
        // the settings word for word.
        EXPECT_TRUE(
            L("Each task lives in the daily note of the day it was created, under \"## Tasks\". Today "
              "and Inbox merge them together.")
                .contains(QString::fromUtf8(c.heading)));
        Localization::setActiveLanguage(QString());
    }
}

// The whole road: a timed line typed into the open note is saved, re-indexed, blocked in the target
// calendar, linked by its marker, reported, and committed and pushed.
TEST(TaskCaptureTest, ATimedLineTypedAndSavedBecomesALinkedBlockAndACommit)
{
    TaskRig rig([](Config &config) { config.gitAutoCommit = true; });
    const QString remote = rig.home.home.filePath("remote.git");
    // Gives git the name and address that a commit needs, and the branch name `main` that the push
    // and the final log rely on. It must be in place before the first git command runs.
    rig.home.home.write(".gitconfig",
        "[user]\n\tname = Test\n\temail = test@example.invalid\n[init]\n\tdefaultBranch = main\n");
    mirvo::test::git(rig.home.home.path(), { "init", "--bare", "-q", remote });
    // Git clones only into an empty or missing folder, so Plan.md is written after this step.
    mirvo::test::git(rig.home.home.path(), { "clone", "-q", remote, rig.vault });
    const QString plan = rig.write("Plan.md", "# Plan\n");
    mirvo::test::git(rig.vault, { "add", "-A" });
    mirvo::test::git(rig.vault, { "commit", "-q", "-m", "start" });
    mirvo::test::git(rig.vault, { "push", "-q", "-u", "origin", "main" });
    Git::setOutputForTesting([](const QString &) {});
    rig.reindex();

    rig.state->note().open(plan);
    rig.state->note().noteEdited("# Plan\n- [ ] Call supplier >2026-07-13 15:30-16:00 !hoch\n");
    ASSERT_TRUE(waitUntil([&] {
        // Moves the rig's clock on with each poll, so that delays measured by it run out without
        // the test waiting in real time.
        rig.clock->advance(100);
        return rig.state->status().text() == "1 task added to the calendar";
    }));

    const auto events = rig.events("2026-07-13");
    ASSERT_EQ(events.size(), 1);
    const auto &block = events.first();
    EXPECT_EQ(block.title, "Call supplier");
    EXPECT_EQ(block.start, mirvo::test::local("2026-07-13 15:30"));
    EXPECT_EQ(block.end, mirvo::test::local("2026-07-13 16:00"));
    // The source line is counted from one: the task is the second line of Plan.md.
    EXPECT_EQ(block.notes, "Zeitblock aus quorvel\nQuelle: Plan.md:2");
    // In seconds: five minutes before the start, the alarm used when none is configured.
    EXPECT_EQ(block.alarmOffsets, QList<qint64> { -300 });
    // The line is rewritten and not just extended: the priority moves before the date, and the
    // marker carries the identifier of the event just created.
    EXPECT_EQ(rig.read("Plan.md"),
        "# Plan\n- [ ] Call supplier !hoch >2026-07-13 15:30-16:00 <!-- evt:" + block.externalIdentifier
            + " -->\n");

    // The store's notice of our own block is known as ours by its file and starts no pull.
    EXPECT_TRUE(waitUntil([&] { return rig.storeNotices > 0; }));
    EXPECT_EQ(rig.outsideNotices, 0);
    rig.settle();
    // Committing and pushing run in the background, so the log below could miss the commit without
    // this wait.
    Git::waitForBackgroundForTesting();
    Git::setOutputForTesting({});
    // The switch outlives the rig; left on, it would carry over into later tests in the same
    // process.
    Git::setAutoCommitEnabled(false);
    // Asks the remote and not the vault, so the commit must have been pushed as well.
    EXPECT_EQ(mirvo::test::git(remote, { "log", "-1", "--format=%s", "main" }),
        "quorvel: 1 Aufgabe(n) automatisch geblockt");
}

} // namespace
