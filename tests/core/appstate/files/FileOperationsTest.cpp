/*
 * Checks creating, renaming, moving and duplicating notes and folders, together with the choice of
 * free names, the warning about links and the git commits that follow. A test fills a vault on
 * disk, starts the app state, calls FileOperations and then compares the files, the status text
 * and what OpenNote, Navigation and the configuration hold. Most rules on names stand in tables of
 * rows, where an empty expectation means that the item stays as it was. Hooks stand in for the
 * confirmation dialog and the clipboard. A few switches (language, simulated file system, git) are
 * shared by the process, so the tests that change them for a special case set them back.
 */
#include "StateRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/FreeName.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemMove.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/git/Git.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::StateRig;

namespace {

struct FreeNameCase
{
    // An entry that ends in "/" is created as a folder, any other as a file.
    QStringList taken;
    QString name;
    QString expected;
};

class FreeNameTest : public ::testing::TestWithParam<FreeNameCase>
{
};

TEST_P(FreeNameTest, TakesTheFirstNameThatIsFree)
{
    // Picking a free name needs only a folder on disk, so no app state is started.
    mirvo::test::TempHome home;
    const QString folder = home.filePath("F");
    QDir().mkpath(folder);
    for (const QString &t : GetParam().taken) {
        if (t.endsWith('/'))
            QDir().mkpath(folder + "/" + t);
        else
            mirvo::test::writeFile(folder + "/" + t, "x");
    }
    EXPECT_EQ(FreeName::in(folder, GetParam().name), folder + "/" + GetParam().expected);
}

// Counting starts at 2 and takes the first gap: with "Plan.md" and "Plan 3.md" taken the answer is
// "Plan 2.md". The number goes before the last dot, whether the item is a file or a folder, which
// is why "Version 1.2" becomes "Version 1 2.2". Files and folders block a name alike, as the last
// row shows.
INSTANTIATE_TEST_SUITE_P(Rows, FreeNameTest,
    ::testing::Values(FreeNameCase { {}, "Plan.md", "Plan.md" },
        FreeNameCase { { "Plan.md" }, "Plan.md", "Plan 2.md" },
        FreeNameCase { { "Plan.md", "Plan 2.md" }, "Plan.md", "Plan 3.md" },
        FreeNameCase { { "Plan.md", "Plan 3.md" }, "Plan.md", "Plan 2.md" },
        FreeNameCase { { "New Folder/", "New Folder 2/" }, "New Folder", "New Folder 3" },
        FreeNameCase { { "Version 1.2/" }, "Version 1.2", "Version 1 2.2" },
        FreeNameCase { { "README" }, "README", "README 2" },
        FreeNameCase { { "Plan.md/" }, "Plan.md", "Plan 2.md" }));

// ops() and status() read rig.state, so start() has to run first. Tests that need a changed
// configuration pass it to rig.start() themselves.
class FileOperationsTest : public ::testing::Test
{
protected:
    AppState &start() { return rig.start(); }
    FileOperations &ops() { return rig.state->files(); }
    QString status() const { return rig.state->status().text(); }

    StateRig rig;
};

// The file name and the title inside the note are derived from the typed text separately and can
// differ.
struct CreateCase
{
    QString typed;
    QString file;
    QString content;
};

class CreateNoteTest : public ::testing::TestWithParam<CreateCase>
{
};

TEST_P(CreateNoteTest, NamesTheFileAndTitlesTheNote)
{
    StateRig rig;
    AppState &state = rig.start();
    // No folder is given and nothing is selected, so the note lands in the root of the vault.
    state.files().createNote(std::nullopt, GetParam().typed);
    const QString path = rig.path(GetParam().file);
    EXPECT_EQ(readFile(path), GetParam().content.toUtf8());
    EXPECT_EQ(state.note().openedFile(), path);
}

// Only a lower-case ".md" at the end counts as the suffix, so "Plan.MD" becomes "Plan.MD.md". A
// slash turns into a dash and cannot create a subfolder. The title loses ".md" wherever it stands:
// "x.md notes" keeps it in the file name but is titled "x notes".
INSTANTIATE_TEST_SUITE_P(Rows, CreateNoteTest,
    ::testing::Values(CreateCase { "Plan", "Plan.md", "# Plan\n\n" },
        CreateCase { "Plan.md", "Plan.md", "# Plan\n\n" },
        CreateCase { "Plan.MD", "Plan.MD.md", "# Plan.MD\n\n" }, CreateCase { "a/b", "a-b.md", "# a-b\n\n" },
        CreateCase { "x.md notes", "x.md notes.md", "# x notes\n\n" }));

TEST_F(FileOperationsTest, ANoteIsNeverCreatedOverAnother)
{
    rig.note("Plan.md", "mine\n");
    start();
    // The empty relative path stands for the vault root, given here as an explicit folder.
    ops().createNote(rig.path(""), "Plan");
    EXPECT_EQ(status(), "Already exists: Plan.md");
    EXPECT_EQ(readFile(rig.path("Plan.md")), "mine\n");
    // A refused creation must not open the existing note either.
    EXPECT_FALSE(rig.state->note().openedFile());
}

TEST_F(FileOperationsTest, ANoteThatCannotBeWrittenIsReportedAndNotOpened)
{
    start();
    // The folder is not created on the way, so writing the note fails.
    ops().createNote(rig.path("Missing"), "Plan");
    EXPECT_TRUE(status().startsWith("Create note failed: ")) << status().toStdString();
    EXPECT_FALSE(rig.state->note().openedFile());
}

TEST_F(FileOperationsTest, AnEmptyFolderNameTakesTheNextFreeNewFolder)
{
    QDir().mkpath(rig.path("New Folder"));
    QDir().mkpath(rig.path("New Folder 2"));
    AppState &state = start();
    // A name of nothing but white space counts as empty. "New Folder" and "New Folder 2" exist, so
    // the next free number is 3.
    ops().createFolder(std::nullopt, " \t ");
    EXPECT_TRUE(QFileInfo(rig.path("New Folder 3")).isDir());
    EXPECT_EQ(status(), "Folder created: New Folder 3");
    EXPECT_EQ(state.note().selectedFile(), rig.path("New Folder 3"));
    // The new folder becomes the browse scope, and newItemFolder() follows it, so the next item
    // would be created inside.
    EXPECT_EQ(state.navigation().browseScope(), BrowseScope::folder(rig.path("New Folder 3")));
    EXPECT_EQ(ops().newItemFolder(), rig.path("New Folder 3"));
}

TEST_F(FileOperationsTest, AFolderIsNotCreatedInAFolderThatIsMissing)
{
    start();
    ops().createFolder(rig.path("Missing"), "Sub");
    EXPECT_TRUE(status().startsWith("Create folder failed: ")) << status().toStdString();
    // The missing parent must not appear as a side effect of the failed call.
    EXPECT_FALSE(rig.exists("Missing"));
}

// The status is compared in full for each row, including the rows where nothing is renamed.
struct RenameCase
{
    QString item; // ends in "/" for a folder
    QString typed;
    QString expected; // empty: unchanged
    QString status;
};

class RenameTest : public ::testing::TestWithParam<RenameCase>
{
};

TEST_P(RenameTest, NamesTheItem)
{
    StateRig rig;
    const RenameCase &c = GetParam();
    const bool folder = c.item.endsWith('/');
    // rig.note() writes a file and returns its path; a folder only gets its path here, without the
    // slash, and is created below.
    const QString item = folder ? rig.path(c.item.chopped(1)) : rig.note(c.item);
    if (folder)
        QDir().mkpath(item);
    // Present in all rows, though only the one that types "Taken" collides with it.
    rig.note("Taken.md");
    AppState &state = rig.start();
    state.files().renameItem(item, c.typed);
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(item));
    } else {
        EXPECT_FALSE(QFileInfo::exists(item));
        EXPECT_TRUE(rig.exists(c.expected)) << c.expected.toStdString();
    }
    EXPECT_EQ(state.status().text(), c.status);
}

// Text without a Markdown suffix gets ".md", so "Plan.txt" becomes "Plan.txt.md". Unlike in
// creation, "Plan.MD" is accepted as it is. A folder keeps exactly what was typed, even "Old.md".
// Typing the present name changes nothing and leaves the status empty, while a blank or taken name
// is refused with a message.
INSTANTIATE_TEST_SUITE_P(Rows, RenameTest,
    ::testing::Values(
        RenameCase { "Plan.md", "Plan 2025", "Plan 2025.md", "Renamed: Plan.md → Plan 2025.md" },
        RenameCase { "Plan.md", "Plan.txt", "Plan.txt.md", "Renamed: Plan.md → Plan.txt.md" },
        RenameCase { "Plan.md", "Plan.MD", "Plan.MD", "Renamed: Plan.md → Plan.MD" },
        RenameCase { "Plan.md", " a/b ", "a-b.md", "Renamed: Plan.md → a-b.md" },
        RenameCase { "Old/", "Old.md", "Old.md", "Renamed: Old → Old.md" },
        RenameCase { "Plan.md", " \t", "", "Name must not be empty." },
        RenameCase { "Plan.md", "Plan", "", "" },
        RenameCase { "Plan.md", "Taken", "", "Already exists: Taken.md" }));

TEST_F(FileOperationsTest, ARenameCarriesTheIconsOfTheFolderAndItsNotesAlong)
{
    QDir().mkpath(rig.path("Projects"));
    rig.note("Projects/a.md");
    Config config = rig.config();
    // The keys are paths relative to the vault. "Projects 2/c.md" begins with the same letters but
    // lies in another folder, so matching on the bare text "Projects" would wrongly rename it.
    // "Projects/Sub/b.md" has no file here, so its key must be carried along by path alone.
    config.itemIcons = Config::StringMap { { "Projects", "star" }, { "Projects/a.md", "doc" },
        { "Projects/Sub/b.md", "flag" }, { "Projects 2/c.md", "leaf" } };
    config.itemColors = Config::StringMap { { "Projects", "FF0000" } };
    rig.start(config);
    ops().renameItem(rig.path("Projects"), "Work");
    // Reads the stored configuration back, since the new keys must last beyond the running state.
    // The last check compares the state in memory with it.
    const auto saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->itemIcons,
        (Config::StringMap { { "Work", "star" }, { "Work/a.md", "doc" }, { "Work/Sub/b.md", "flag" },
            { "Projects 2/c.md", "leaf" } }));
    EXPECT_EQ(saved->itemColors, (Config::StringMap { { "Work", "FF0000" } }));
    EXPECT_EQ(rig.state->config().itemIcons, saved->itemIcons);
}

TEST_F(FileOperationsTest, ARenameWarnsOfTheNotesThatLinkAndStopsWhenCancelled)
{
    rig.note("Plan.md");
    // The links are in lower case while the note is "Plan", so links have to be matched without
    // regard to case.
    for (int i = 1; i <= 3; ++i)
        rig.note(QString("n%1.md").arg(i), "see [[plan]]\n");
    start();
    std::optional<FileOperations::RenameWarning> asked;
    // The first hook answers the warning, and false cancels the rename. The second one receives
    // copied text and is not needed here.
    ops().setHooks({ [&](const FileOperations::RenameWarning &w) {
                        asked = w;
                        return false;
                    },
        {} });
    ops().renameItem(rig.path("Plan.md"), "Goal");
    // If the hook was never called, reading the warning below would be undefined, so the test
    // stops here.
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->message, "3 notes link to \"Plan\"");
    EXPECT_EQ(asked->informative,
        "The wikilinks [[Plan]] will point nowhere after renaming and must be adjusted by hand:\n\n"
        "• n1.md\n• n2.md\n• n3.md");
    EXPECT_TRUE(rig.exists("Plan.md"));
    EXPECT_FALSE(rig.exists("Goal.md"));
}

// Another program takes the new name while the rename waits for the user's answer: the rename is
// refused and both notes stay as they are.
TEST_F(FileOperationsTest, ANameTakenAfterTheCheckIsNeverRenamedOver)
{
    rig.note("Plan.md", "mine\n");
    // Without a linking note there would be no warning, the hook would not run and the name would
    // never be taken.
    rig.note("n1.md", "see [[plan]]\n");
    start();
    ops().setHooks({ [&](const FileOperations::RenameWarning &) {
                        // The hook runs after the first check of the name and before the rename,
                        // which makes the race repeatable. Answering true lets the rename go on to
                        // the point where it has to notice the new file.
                        mirvo::test::writeFile(rig.path("Goal.md"), "theirs\n");
                        return true;
                    },
        {} });
    ops().renameItem(rig.path("Plan.md"), "Goal");
    EXPECT_EQ(status(), "Already exists: Goal.md");
    EXPECT_EQ(readFile(rig.path("Plan.md")), "mine\n");
    EXPECT_EQ(readFile(rig.path("Goal.md")), "theirs\n");
}

TEST(RenameWarningTest, ListsFiveNotesAndCountsTheRest)
{
    // The texts depend on the language of the process. renameWarning() is static and works on the
    // names passed in, so no vault is needed.
    Localization::setActiveLanguage("en");
    const auto one = FileOperations::renameWarning("Plan", { "a.md" });
    EXPECT_EQ(one.message, "One note links to \"Plan\"");
    const auto seven
        = FileOperations::renameWarning("Plan", { "1.md", "2.md", "3.md", "4.md", "5.md", "6.md", "7.md" });
    EXPECT_EQ(seven.message, "7 notes link to \"Plan\"");
    EXPECT_TRUE(seven.informative.endsWith("• 4.md\n• 5.md\n• … and 2 more"))
        << seven.informative.toStdString();
    // Five notes plus the closing line make six bullets; that line counts the remainder, 7 - 5 =
    // 2.
    EXPECT_EQ(seven.informative.count("• "), 6);
    EXPECT_EQ(seven.confirmLabel, "Rename anyway");
}

TEST_F(FileOperationsTest, RenamingTheOpenNoteWritesItsEditsFirstAndFollowsIt)
{
    const QString plan = rig.note("Plan.md", "old\n");
    AppState &state = start();
    state.note().open(plan);
    state.note().noteEdited("typed\n");
    ops().renameItem(plan, "Goal");
    const QString goal = rig.path("Goal.md");
    // The typed text stands in the renamed file although the clock never moved, so the edits were
    // written before the rename.
    EXPECT_EQ(readFile(goal), "typed\n");
    EXPECT_EQ(state.note().openedFile(), goal);
    EXPECT_EQ(state.note().selectedFile(), goal);
    EXPECT_EQ(state.note().openTabs(), QStringList { goal });
}

TEST_F(FileOperationsTest, AFolderMoveCarriesTheOpenNoteAndItsTabsAlong)
{
    const QString a = rig.note("Projects/a.md", "a\n");
    const QString b = rig.note("Projects/Sub/b.md", "b\n");
    QDir().mkpath(rig.path("Done"));
    AppState &state = start();
    // Opening b first fixes the tab order; the move must change the paths but not their order.
    state.note().open(b);
    state.note().open(a);
    ops().moveNote(rig.path("Projects"), rig.path("Done"));
    EXPECT_EQ(status(), "Moved: Projects → Done");
    const QString movedA = rig.path("Done/Projects/a.md");
    EXPECT_EQ(state.note().openedFile(), movedA);
    EXPECT_EQ(state.note().openTabs(), (QStringList { rig.path("Done/Projects/Sub/b.md"), movedA }));
    // A later save lands at the new place and leaves no stray note behind.
    state.note().noteEdited("a, edited\n");
    rig.clock->advance(OpenNote::kSaveDelayMs);
    EXPECT_EQ(readFile(movedA), "a, edited\n");
    // A save to the old path would show up here as a "Projects" folder that has come back.
    EXPECT_FALSE(rig.exists("Projects"));
}

struct MoveCase
{
    QString item;
    QString folder;
    QString expected; // empty: nothing moves
};

class MoveTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveTest, MovesUnderAFreeNameOrNotAtAll)
{
    StateRig rig;
    // "Box" already holds "Plan.md" and "Plan 2.md", so a note moved there gets "Plan 3.md" in the
    // first row.
    rig.note("Plan.md");
    rig.note("Box/Plan.md");
    rig.note("Box/Plan 2.md");
    rig.note("Box/Inner/x.md");
    AppState &state = rig.start();
    const MoveCase &c = GetParam();
    state.files().moveNote(rig.path(c.item), rig.path(c.folder));
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(rig.exists(c.item));
        // A move that changes nothing is passed over silently, without an error in the status.
        EXPECT_EQ(state.status().text(), "");
    } else {
        EXPECT_FALSE(rig.exists(c.item));
        EXPECT_TRUE(rig.exists(c.expected));
    }
}

// A missing target folder is created on the way, as "New/Deep" shows. Nothing happens when the
// item is already in the folder, or when a folder would go into itself or into one of its own
// subfolders.
INSTANTIATE_TEST_SUITE_P(Rows, MoveTest,
    ::testing::Values(MoveCase { "Plan.md", "Box", "Box/Plan 3.md" },
        MoveCase { "Plan.md", "New/Deep", "New/Deep/Plan.md" }, MoveCase { "Box/Plan.md", "Box", "" },
        MoveCase { "Box", "Box/Inner", "" }, MoveCase { "Box", "Box", "" }));

TEST_F(FileOperationsTest, AMoveToAnotherFileSystemCopiesTheFolderWholeAndRemovesTheOriginal)
{
    rig.note("Projects/a.md", "a\n");
    rig.note("Projects/Sub/b.md", "b\n");
    QDir().mkpath(rig.path("Elsewhere"));
    start();
    // Makes the move act as if the target were on another file system, where a plain rename is
    // impossible. The switch is static, so it is turned off directly after the move, before any
    // check.
    ItemMove::setCrossDeviceForTesting(true);
    ops().moveNote(rig.path("Projects"), rig.path("Elsewhere"));
    ItemMove::setCrossDeviceForTesting(false);
    EXPECT_EQ(readFile(rig.path("Elsewhere/Projects/a.md")), "a\n");
    EXPECT_EQ(readFile(rig.path("Elsewhere/Projects/Sub/b.md")), "b\n");
    // The copy alone is not enough: the original folder must be gone afterwards.
    EXPECT_FALSE(rig.exists("Projects"));
}

// Unlike a rename, a move does not rewrite the icon keys, so "Plan.md" keeps its entry although
// the note now lies in "Box".
TEST_F(FileOperationsTest, MovingANoteLeavesItsIconUnderTheOldPath)
{
    rig.note("Plan.md");
    QDir().mkpath(rig.path("Box"));
    Config config = rig.config();
    config.itemIcons = Config::StringMap { { "Plan.md", "star" } };
    rig.start(config);
    ops().moveNote(rig.path("Plan.md"), rig.path("Box"));
    EXPECT_TRUE(rig.exists("Box/Plan.md"));
    EXPECT_EQ(rig.state->config().itemIcons, (Config::StringMap { { "Plan.md", "star" } }));
}

TEST_F(FileOperationsTest, DuplicatesTakeTheNextFreeCopyName)
{
    const QString plan = rig.note("Plan.md", "p\n");
    QDir().mkpath(rig.path("Folder"));
    start();
    ops().duplicateFile(plan);
    EXPECT_EQ(status(), "Duplicated: Plan copy.md");
    ops().duplicateFile(plan);
    // The second copy is numbered after the word "copy", because "Plan copy.md" is taken by then.
    EXPECT_EQ(status(), "Duplicated: Plan copy 2.md");
    EXPECT_EQ(readFile(rig.path("Plan copy 2.md")), "p\n");
    // Clears the last message, so the empty status below shows that duplicating a folder does
    // nothing and reports nothing.
    rig.state->status().setText("");
    ops().duplicateFile(rig.path("Folder"));
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(rig.exists("Folder copy"));
}

TEST_F(FileOperationsTest, CopiesTheRelativePathAndListsImagesNewestFirst)
{
    QString copied;
    start();
    // Only the hook that receives copied text is set, which lets the test run without a clipboard.
    ops().setHooks({ {}, [&](const QString &text) { copied = text; } });
    // The note does not have to exist; the path is worked out from the text alone.
    ops().copyRelativePath(rig.path("Sub/Plan.md"));
    EXPECT_EQ(copied, "Sub/Plan.md");
    EXPECT_EQ(status(), "Path copied: Sub/Plan.md");

    const QString old = rig.note("a.png", "x");
    // The upper-case suffix must count as an image too. The files in ".trash" and in the hidden
    // folder must be left out, as must the text file.
    const QString fresh = rig.note("Sub/b.JPG", "x");
    rig.note(".trash/c.png", "x");
    rig.note(".hidden/d.gif", "x");
    rig.note("e.txt", "x");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Both pictures were written just now, so one is dated back to make the order certain.
    f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(ops().imageFiles(), (QStringList { fresh, old }));
}

} // namespace

namespace {

// Runs git and returns what it prints. The exit code is not looked at, so a failed setup step
// shows up only when the log is compared.
QString git(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start("git", args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(FileOperationsGitTest, RenameMoveAndArchiveAreCommittedWithTheirMessages)
{
    StateRig rig;
    const QString vault = rig.vaults[0];
    rig.note("Plan.md", "p\n");
    rig.note("Old.md", "o\n");
    QDir().mkpath(rig.path("Box"));
    git(vault, { "init", "-q" });
    // The name and address are stored in the repository itself, so commits work on a machine where
    // git has no user configured.
    git(vault, { "config", "user.email", "test@example.invalid" });
    git(vault, { "config", "user.name", "Test" });
    git(vault, { "add", "-A" });
    git(vault, { "commit", "-q", "-m", "start" });
    Git::setOutputForTesting([](const QString &) {});
    Config config = rig.config();
    // Committing is switched on through the configuration, so the state must be started with it.
    config.gitAutoCommit = true;
    AppState &state = rig.start(config);
    // Each commit takes everything changed when it runs, so the test lets each one finish.
    state.files().renameItem(rig.path("Plan.md"), "Goal");
    // The commit runs in the background. Without the wait, the move could end up in the commit of
    // the rename and the log would have fewer entries.
    Git::waitForBackgroundForTesting();
    state.files().moveNote(rig.path("Goal.md"), rig.path("Box"));
    Git::waitForBackgroundForTesting();
    state.archive().archiveFile(rig.path("Old.md"));
    Git::waitForBackgroundForTesting();
    // This switch and the output handler are static, so both are reset for the tests that follow.
    Git::setAutoCommitEnabled(false);
    Git::setOutputForTesting({});
    // git log prints the newest commit first, so the list reads backwards from the archiving to
    // the start. Only subject lines are printed, and the move names the note without its target
    // folder.
    EXPECT_EQ(git(vault, { "log", "--format=%s" }).toStdString(),
        std::string("quorvel: archiviert Old.md\nquorvel: verschoben Goal.md\nquorvel: umbenannt Plan.md → "
                    "Goal.md\nstart\n"));
}

TEST_F(FileOperationsTest, ANewFolderRequestShowsTheFolderAndAsksTheSidebar)
{
    AppState &state = start();
    // The counter signals a request by going up, so the test compares it with the earlier value
    // and not with a fixed number.
    const int before = state.navigation().counter(Navigation::Request::newFolder);
    ops().requestNewFolder(rig.path("Sub"));
    EXPECT_EQ(state.navigation().browseScope(), BrowseScope::folder(rig.path("Sub")));
    EXPECT_EQ(state.navigation().counter(Navigation::Request::newFolder), before + 1);
    EXPECT_EQ(ops().newItemFolder(), rig.path("Sub"));
    // The recent scope is not a folder, so there is no folder for a new item to go into.
    state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::recent));
    EXPECT_FALSE(ops().newItemFolder());
    // The text offered for a rename leaves out ".md" for a note, while a folder gives its plain
    // name even though "Sub" was never created.
    EXPECT_EQ(ops().renameSeed(rig.note("Plan.md")), "Plan");
    EXPECT_EQ(ops().renameSeed(rig.path("Sub")), "Sub");
}

} // namespace
