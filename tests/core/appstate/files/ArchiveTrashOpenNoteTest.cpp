/*
 * Runs the app state on a vault on disk and checks what happens to the open note, its unsaved
 * edits and the tabs when the note, or a folder above it, is archived, trashed, restored or
 * permanently deleted. The tests type into the note and do not let the save delay pass, so the
 * edits exist only in OpenNote when ArchiveTrash is called and have to be written before the file
 * leaves. Where the leave succeeds, the rig's clock is advanced afterwards to show that no late
 * save brings the old path back. Where the save is made to fail, the item must stay and the edits
 * must remain pending.
 */
#include "StateRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::StateRig;

namespace {

// What becomes of the open note "Projects/a.md" (edited, not yet saved) and of the tabs
// "Projects/Sub/b.md" and "c.md" when an item leaves for the archive or the vault trash.
struct LeaveCase
{
    const char *name;
    bool archive; // else the vault trash
    const char *item;
    const char *edited; // where the edits of a.md land
    const char *opened; // empty: the note was closed
    QStringList tabs;
};

// GoogleTest builds a new fixture for each row, so a row never sees the vault or the tabs of the
// row before it.
class LeavingItems : public ::testing::TestWithParam<LeaveCase>
{
protected:
    StateRig rig;
};

TEST_P(LeavingItems, TakeTheOpenNoteAndItsTabsAlongOrCloseThemAfterSaving)
{
    const LeaveCase &c = GetParam();
    const QString a = rig.note("Projects/a.md", "a\n");
    const QString b = rig.note("Projects/Sub/b.md", "b\n");
    const QString other = rig.note("c.md", "c\n");
    AppState &state = rig.start();
    OpenNote &note = state.note();
    // The order of these calls is the tab order expected below: b, c, a. The last one opened is
    // the note being edited.
    note.open(b);
    note.open(other);
    note.open(a);
    // The clock does not move between this call and the archive or trash call, so the file still
    // holds "a\n" when the item leaves.
    note.noteEdited("typed\n");

    const QString item = rig.path(c.item);
    if (c.archive)
        state.archive().archiveFile(item);
    else
        state.archive().trashFile(item);
    EXPECT_FALSE(QFileInfo::exists(item));
    // Finding the typed text rather than "a\n" proves that the edits were written as part of
    // leaving.
    EXPECT_EQ(readFile(rig.path(c.edited)), "typed\n");
    QStringList tabs;
    // The rows hold paths relative to the vault, while openTabs() returns full paths.
    for (const QString &tab : c.tabs)
        tabs << rig.path(tab);
    EXPECT_EQ(note.openTabs(), tabs);
    // The first character decides: a bare terminator means that no note is expected to be open, so
    // the comparison is with nullopt and not with the path of the vault root.
    const std::optional<QString> opened
        = *c.opened ? std::optional<QString>(rig.path(c.opened)) : std::optional<QString>();
    EXPECT_EQ(note.openedFile(), opened);
    EXPECT_EQ(note.selectedFile(), opened);
    EXPECT_FALSE(note.isDirty());

    // The delayed save of the edits made before is gone; what is typed now lands at the new place.
    rig.clock->advance(OpenNote::kSaveDelayMs);
    EXPECT_FALSE(state.status().text().startsWith("Save failed")) << state.status().text().toStdString();
    if (opened) {
        note.noteEdited("typed again\n");
        rig.clock->advance(OpenNote::kSaveDelayMs);
        EXPECT_EQ(readFile(*opened), "typed again\n");
    }
    // Checked after the delay has run out, so a save still aimed at the old path would have had
    // its chance to recreate the file.
    EXPECT_FALSE(QFileInfo::exists(a));
    // Switching to another note is not refused.
    note.open(other);
    EXPECT_EQ(note.openedFile(), other);
    rig.settle();
}

// The archive keeps the path inside the vault, the trash only the item's own name: "Projects/a.md"
// becomes "Archiv/Projects/a.md" but ".trash/a.md". Archived tabs keep their position under the
// new path; trashed ones drop out, including b.md when the whole folder goes.
INSTANTIATE_TEST_SUITE_P(Rows, LeavingItems,
    ::testing::Values(
        LeaveCase { "ArchivedFolder", true, "Projects", "Archiv/Projects/a.md", "Archiv/Projects/a.md",
            { "Archiv/Projects/Sub/b.md", "c.md", "Archiv/Projects/a.md" } },
        LeaveCase { "TrashedFolder", false, "Projects", ".trash/Projects/a.md", "", { "c.md" } },
        LeaveCase { "ArchivedNote", true, "Projects/a.md", "Archiv/Projects/a.md", "Archiv/Projects/a.md",
            { "Projects/Sub/b.md", "c.md", "Archiv/Projects/a.md" } },
        LeaveCase {
            "TrashedNote", false, "Projects/a.md", ".trash/a.md", "", { "Projects/Sub/b.md", "c.md" } }),
    [](const ::testing::TestParamInfo<LeaveCase> &p) { return std::string(p.param.name); });

// No expected paths are needed here, because the rows share one outcome: nothing moves.
struct StuckCase
{
    const char *name;
    bool archive;
    const char *item;
};

class UnsavableItems : public ::testing::TestWithParam<StuckCase>
{
protected:
    StateRig rig;
};

TEST_P(UnsavableItems, StayWhereTheyAreWithTheEditsInTheEditor)
{
    const StuckCase &c = GetParam();
    const QString a = rig.note("Projects/a.md", "a\n");
    AppState &state = rig.start();
    state.note().open(a);
    state.note().noteEdited("typed\n");
    // A folder in the note's place cannot be written over, whoever runs the test.
    QFile::remove(a);
    QDir().mkpath(a);
    if (c.archive)
        state.archive().archiveFile(rig.path(c.item));
    else
        state.archive().trashFile(rig.path(c.item));
    EXPECT_TRUE(state.status().text().startsWith("Save failed: ")) << state.status().text().toStdString();
    // The blocking folder is still at the old path, also in the rows where the item is its parent
    // "Projects".
    EXPECT_TRUE(QFileInfo(a).isDir());
    EXPECT_EQ(state.note().openedFile(), a);
    EXPECT_EQ(state.note().openTabs(), QStringList { a });
    // The failed save must not use up the edits; they stay pending in the editor.
    EXPECT_EQ(state.note().pendingContent(), QString("typed\n"));
    EXPECT_FALSE(rig.exists("Archiv"));
    EXPECT_FALSE(rig.exists(".trash/Projects"));
}

INSTANTIATE_TEST_SUITE_P(Rows, UnsavableItems,
    ::testing::Values(StuckCase { "ArchivedFolder", true, "Projects" },
        StuckCase { "TrashedFolder", false, "Projects" },
        StuckCase { "ArchivedNote", true, "Projects/a.md" }),
    [](const ::testing::TestParamInfo<StuckCase> &p) { return std::string(p.param.name); });

// The note is opened from inside the trash, so restoring has to move an open, edited file back to
// the vault root.
TEST(TrashedOpenNoteTest, RestoringTakesTheOpenNoteAndItsEditsAlong)
{
    StateRig rig;
    const QString trashed = rig.note(".trash/Plan.md", "old\n");
    AppState &state = rig.start();
    state.note().open(trashed);
    state.note().noteEdited("typed\n");
    state.archive().restoreFromTrash(trashed);
    EXPECT_EQ(state.status().text(), "Restored: Plan.md");
    const QString restored = rig.path("Plan.md");
    // The edits are saved before the move, so the restored file already has them without the clock
    // moving.
    EXPECT_EQ(readFile(restored), "typed\n");
    EXPECT_EQ(state.note().openedFile(), restored);
    EXPECT_EQ(state.note().openTabs(), QStringList { restored });
    state.note().noteEdited("typed again\n");
    rig.clock->advance(OpenNote::kSaveDelayMs);
    EXPECT_EQ(readFile(restored), "typed again\n");
    EXPECT_FALSE(QFileInfo::exists(trashed));
}

TEST(TrashedOpenNoteTest, PermanentDeletionSavesTheEditsThenClosesTheNote)
{
    StateRig rig;
    const QString gone = rig.note(".trash/Gone.md", "bye\n");
    const QString kept = rig.note("Kept.md", "k\n");
    AppState &state = rig.start();
    state.note().open(kept);
    state.note().open(gone);
    state.note().noteEdited("typed\n");
    state.archive().deletePermanently(gone);
    EXPECT_EQ(state.status().text(), "Permanently deleted: Gone.md");
    // The desktop trash lies under the rig's home folder. The copy there holds the typed text, so
    // the save came before the deletion.
    EXPECT_EQ(readFile(rig.home.filePath(".local/share/Trash/files/Gone.md")), "typed\n");
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(state.note().openedFile());
    // The other tab survives but is not opened in place of the deleted note.
    EXPECT_EQ(state.note().openTabs(), QStringList { kept });
    rig.clock->advance(OpenNote::kSaveDelayMs);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// Deleting after a failed save would lose the typed text, so the deletion has to stop at the save.
TEST(TrashedOpenNoteTest, NothingIsDeletedWhenTheEditsCannotBeSaved)
{
    StateRig rig;
    const QString gone = rig.note(".trash/Gone.md", "bye\n");
    AppState &state = rig.start();
    state.note().open(gone);
    state.note().noteEdited("typed\n");
    QFile::remove(gone);
    QDir().mkpath(gone);
    state.archive().deletePermanently(gone);
    EXPECT_TRUE(state.status().text().startsWith("Save failed: ")) << state.status().text().toStdString();
    EXPECT_TRUE(QFileInfo(gone).isDir());
    EXPECT_EQ(state.note().openedFile(), gone);
    EXPECT_EQ(state.note().pendingContent(), QString("typed\n"));
}

} // namespace
