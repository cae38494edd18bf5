/*
 * Exercises archiving, trashing, restoring, permanent deletion and the sample templates against
 * files on disk, judging them by file contents, status texts and the lists that the app state
 * reports. The fixture owns one rig: notes are mostly written first, then start() brings up the
 * state that the other helpers read. Items move from the vault to "Archiv" or ".trash", from there
 * back to the root, or on to the desktop trash under the rig's home. Name clashes are settled by
 * numbering, so the order in which items are moved decides which name they get.
 */
#include "StateRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/NoteLists.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::StateRig;

namespace {

// Sets the modification time of a file or folder.
void setModified(const QString &path, const QDateTime &when)
{
    // timespec wants whole seconds plus nanoseconds: 1500 ms becomes 1 s and 500 * 1000000 =
    // 500000000 ns. The two entries are the access time and the modification time, set alike here.
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec times[2] = { { ms / 1000, (ms % 1000) * 1000000 }, { ms / 1000, (ms % 1000) * 1000000 } };
    // The call takes a path and so also works on a folder, which QFile cannot open. A failed
    // ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// archive() and status() go through rig.state, so a test must call start() before using them.
class ArchiveTrashTest : public ::testing::Test
{
protected:
    AppState &start() { return rig.start(); }
    ArchiveTrash &archive() { return rig.state->archive(); }
    QString status() const { return rig.state->status().text(); }
    void settle() { rig.settle(); }
    // Keeps the order of the list, so that tests can check the sorting as well as the names.
    QStringList trashNames()
    {
        QStringList names;
        for (const NoteMeta &n : archive().trashNotes())
            names << n.name;
        return names;
    }

    StateRig rig;
};

TEST_F(ArchiveTrashTest, ArchivingKeepsTheFolderPlaceAndTakesTheTasksOffTheLists)
{
    const QString plan = rig.note("Projects/Plan.md", "- [ ] call back\n");
    AppState &state = start();
    // Without this check the empty inbox at the end would prove nothing, since the task might
    // never have been listed.
    ASSERT_EQ(state.tasks().inbox().size(), 1);
    archive().archiveFile(plan);
    settle();
    EXPECT_EQ(readFile(rig.path("Archiv/Projects/Plan.md")), "- [ ] call back\n");
    EXPECT_FALSE(QFileInfo::exists(plan));
    EXPECT_EQ(status(), "Archived: Projects/Plan.md");
    EXPECT_TRUE(state.tasks().inbox().isEmpty());

    // A second note of that name goes beside the first; an archived note nests once more.
    rig.note("Projects/Plan.md", "second\n");
    // The first "Plan.md" still lies in the archive, so this one becomes "Plan 2.md". Archiving
    // that file again puts "Archiv/" before its whole path in the vault, which already starts with
    // "Archiv".
    archive().archiveFile(plan);
    EXPECT_EQ(readFile(rig.path("Archiv/Projects/Plan 2.md")), "second\n");
    archive().archiveFile(rig.path("Archiv/Projects/Plan 2.md"));
    EXPECT_TRUE(rig.exists("Archiv/Archiv/Projects/Plan 2.md"));
}

TEST_F(ArchiveTrashTest, ANoteOfASecondVaultGoesUnderItsFullPath)
{
    // A rig of its own with two vaults. The fixture's helpers would reach the other rig, so the
    // test works through the returned state.
    StateRig two({ "A", "B" });
    const QString other = two.vaults[1] + "/x/Note.md";
    mirvo::test::writeFile(other, "n\n");
    AppState &state = two.start();
    state.archive().archiveFile(other);
    // The full path starts with a slash, so appending it to "Archiv" gives a valid path inside the
    // first vault. The note therefore changes vaults when it is archived.
    EXPECT_TRUE(QFileInfo::exists(two.vaults[0] + "/Archiv" + other)) << state.status().text().toStdString();
}

TEST_F(ArchiveTrashTest, TrashingTheOpenNoteWritesItsEditsThenClosesIt)
{
    const QString plan = rig.note("Plan.md", "old\n");
    AppState &state = start();
    state.note().open(plan);
    state.note().noteEdited("typed\n");
    archive().trashFile(plan);
    EXPECT_EQ(readFile(rig.path(".trash/Plan.md")), "typed\n");
    EXPECT_EQ(status(), "Moved to trash: Plan.md");
    EXPECT_FALSE(state.note().openedFile());
    // Opened file, selection and editor text are separate values, and all three have to be
    // cleared.
    EXPECT_FALSE(state.note().selectedFile());
    EXPECT_EQ(state.note().fileContent(), "");
}

TEST_F(ArchiveTrashTest, TheOpenNoteIsNotMovedWhenItsEditsCannotBeWritten)
{
    const QString plan = rig.note("Plan.md", "old\n");
    AppState &state = start();
    state.note().open(plan);
    state.note().noteEdited("typed\n");
    // A folder in the note's place cannot be written over, whoever runs the test.
    QFile::remove(plan);
    QDir().mkpath(plan);
    archive().trashFile(plan);
    EXPECT_TRUE(status().startsWith("Save failed: ")) << status().toStdString();
    EXPECT_EQ(state.note().openedFile(), plan);
    EXPECT_EQ(state.note().pendingContent(), QString("typed\n"));
    // What exists here is the blocking folder; that it is still there shows that the trash did not
    // take it.
    EXPECT_TRUE(QFileInfo::exists(plan));
}

TEST_F(ArchiveTrashTest, TrashAndRestoreRoundTripUnderFreeNames)
{
    const QString a = rig.note("A/Plan.md", "a\n");
    const QString b = rig.note("B/Plan.md", "b\n");
    rig.note(".trash/Sub/deep.md", "x");
    rig.note(".trash/picture.png", "x");
    start();
    // a goes first and takes "Plan.md", which leaves "Plan 2.md" for b. The steps below rely on
    // this.
    archive().trashFile(a);
    archive().trashFile(b);
    EXPECT_EQ(readFile(rig.path(".trash/Plan.md")), "a\n");
    EXPECT_EQ(readFile(rig.path(".trash/Plan 2.md")), "b\n");

    // Gives the two notes clearly different dates. QFile can set a time only on an open file.
    QFile first(rig.path(".trash/Plan.md"));
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    first.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    first.close();
    // A folder is one item, listed by its date like the notes; its notes are not listed.
    setModified(rig.path(".trash/Sub"), QDateTime::currentDateTime().addDays(-2));
    // Newest first: "Plan 2" has its fresh date, "Plan" is one day old and "Sub" two. The picture
    // is not listed, and note names appear without their suffix.
    EXPECT_EQ(trashNames(), (QStringList { "Plan 2", "Plan", "Sub" }));

    // With "Plan.md" taken in the root, the restored note becomes "Plan 2.md". The next one is
    // itself called "Plan 2.md", finds that taken and gets a number added to its whole base name:
    // "Plan 2 2.md".
    rig.note("Plan.md", "root\n");
    archive().restoreFromTrash(rig.path(".trash/Plan.md"));
    EXPECT_EQ(status(), "Restored: Plan 2.md");
    EXPECT_EQ(readFile(rig.path("Plan 2.md")), "a\n");
    archive().restoreFromTrash(rig.path(".trash/Plan 2.md"));
    EXPECT_EQ(readFile(rig.path("Plan 2 2.md")), "b\n");
    EXPECT_EQ(trashNames(), QStringList { "Sub" });
}

TEST_F(ArchiveTrashTest, ATrashedFolderIsOneItemThatIsRestoredOrDeletedWhole)
{
    rig.note("Projects/a.md", "a\n");
    rig.note("Projects/Sub/b.md", "b\n");
    // The dot in the folder name checks that ".2026" is not cut off as if it were a file suffix.
    rig.note("Q1.2026/q.md", "q\n");
    AppState &state = start();
    archive().trashFile(rig.path("Projects"));
    EXPECT_EQ(status(), "Moved to trash: Projects");
    archive().trashFile(rig.path("Q1.2026"));
    // Asks the note list for the trash scope instead of the archive, so both ways of listing the
    // trash are covered.
    const QList<NoteMeta> listed = state.noteLists().notes(BrowseScope::of(BrowseScope::Kind::trash));
    ASSERT_EQ(listed.size(), 2);
    QStringList names;
    for (const NoteMeta &n : listed)
        names << n.name;
    // Both folders are made moments apart, so the test does not depend on their order by date.
    names.sort();
    EXPECT_EQ(names, (QStringList { "Projects", "Q1.2026" }));

    // Back in the root, beside a folder that took the name meanwhile.
    rig.note("Projects/new.md");
    archive().restoreFromTrash(rig.path(".trash/Projects"));
    EXPECT_EQ(status(), "Restored: Projects 2");
    EXPECT_EQ(readFile(rig.path("Projects 2/a.md")), "a\n");
    EXPECT_EQ(readFile(rig.path("Projects 2/Sub/b.md")), "b\n");
    EXPECT_EQ(trashNames(), QStringList { "Q1.2026" });

    archive().deletePermanently(rig.path(".trash/Q1.2026"));
    EXPECT_EQ(status(), "Permanently deleted: Q1.2026");
    // The folder leaves the vault trash whole and turns up with its note in the desktop trash.
    EXPECT_FALSE(rig.exists(".trash/Q1.2026"));
    EXPECT_EQ(readFile(rig.home.filePath(".local/share/Trash/files/Q1.2026/q.md")), "q\n");
    EXPECT_TRUE(trashNames().isEmpty());
}

TEST_F(ArchiveTrashTest, PermanentDeletionHandsTheNoteToTheDesktopTrash)
{
    const QString gone = rig.note(".trash/Gone.md", "bye\n");
    start();
    archive().deletePermanently(gone);
    EXPECT_EQ(status(), "Permanently deleted: Gone.md");
    EXPECT_FALSE(QFileInfo::exists(gone));
    const QString trashed = rig.home.filePath(".local/share/Trash/files/Gone.md");
    EXPECT_EQ(readFile(trashed), "bye\n");
    // A desktop trash keeps an info record beside each file, which file managers need to put it
    // back.
    EXPECT_TRUE(QFileInfo::exists(rig.home.filePath(".local/share/Trash/info/Gone.md.trashinfo")));
}

TEST_F(ArchiveTrashTest, AFailedPermanentDeletionSaysSo)
{
    start();
    // Nothing has created this file, so the desktop trash has nothing to take and the failure must
    // reach the status.
    archive().deletePermanently(rig.path(".trash/Missing.md"));
    EXPECT_TRUE(status().startsWith("Delete failed: ")) << status().toStdString();
}

TEST_F(ArchiveTrashTest, SampleTemplatesFillOnlyWhatIsMissing)
{
    // A template the user already has must keep its own text while the others are added around it.
    rig.note("Templates/Daily Note.md", "mine\n");
    start();
    archive().createSampleTemplates();
    EXPECT_EQ(status(), "Sample templates created in Templates/.");
    EXPECT_EQ(readFile(rig.path("Templates/Daily Note.md")), "mine\n");
    // The comparison is byte for byte, so a change to the sample text must be repeated here.
    // Characters outside ASCII are written as UTF-8 bytes; the space after them also ends the hex
    // escape.
    EXPECT_EQ(readFile(rig.path("Templates/Meeting.md")),
        "# {{title}} \xE2\x80\x94 {{date}}\n\n**Event:** {{title}} ({{calendar}})\n**Time:** {{time}}\n"
        "**Location:** {{location}}\n**Attendees:** {{attendees}}\n\n---\n\n## Agenda\n-\n\n## Minutes\n\n"
        "## Decisions\n-\n\n## Tasks\n- [ ]");
    EXPECT_EQ(readFile(rig.path("Templates/Task.md")),
        "# {{title}}\n\n**From:** [[{{source}}]] \xC2\xB7 created {{created}}\n\n## Goal\n\n## Topics\n-\n\n"
        "## Next steps\n- [ ]\n\n## History\n- {{created}}: created\n");
    // Once the user's template is gone, a second run fills in that gap with the sample.
    QFile::remove(rig.path("Templates/Daily Note.md"));
    archive().createSampleTemplates();
    EXPECT_EQ(readFile(rig.path("Templates/Daily Note.md")),
        "# {{date}}\n\n## Tasks\n- [ ]\n\n## Notes\n\n## Review");
}

TEST_F(ArchiveTrashTest, DeletingTheSelectedNoteUsesTheVaultTrash)
{
    const QString plan = rig.note("Plan.md");
    AppState &state = start();
    // The note is selected without being opened, since deletion acts on the selection.
    state.note().setSelectedFile(plan);
    state.note().deleteSelectedNote();
    EXPECT_TRUE(rig.exists(".trash/Plan.md"));
}

} // namespace

namespace {

TEST(FileStatusGermanTest, StatusTextsAndTemplatesComeInGerman)
{
    StateRig rig;
    AppState &state = rig.start();
    // The language is shared by the whole process, so it is set back at the end; otherwise later
    // tests that expect English texts would fail. EXPECT failures do not leave the test, so the
    // reset is still reached.
    Localization::setActiveLanguage("de");
    state.files().createFolder(std::nullopt, "");
    EXPECT_EQ(state.status().text(), "Ordner angelegt: Neuer Ordner");
    state.archive().trashFile(rig.note("Plan.md"));
    EXPECT_EQ(state.status().text(), "In den Papierkorb verschoben: Plan.md");
    state.archive().createSampleTemplates();
    EXPECT_EQ(state.status().text(), "Beispielvorlagen in Templates/ angelegt.");
    // One translated heading per template is enough to tell the German text from the English one.
    EXPECT_TRUE(readFile(rig.path("Templates/Daily Note.md")).contains("## Aufgaben"));
    EXPECT_TRUE(readFile(rig.path("Templates/Task.md")).contains("## Ziel"));
    Localization::setActiveLanguage("en");
}

} // namespace
