/*
 * Feeds hand-made batches of file changes to the handling of outside edits and checks what becomes
 * of the open note, the status text and the requested reloads. A test first changes a file on disk
 * and then either reports it through handle() or lets a save come upon it, the two ways the note
 * can learn of it. Saves, the pause after an own write and midnight depend on a manual clock, so
 * they come only when a test moves it. The last tests use the same kind of clock for the change of
 * day and need no files.
 */
#include "../work/ManualScheduler.h"
#include "FakeEditor.h"
#include "NoteRig.h"

#include "core/appstate/DayChange.h"
#include "core/appstate/ExternalChanges.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "support/OutsideWriter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;

namespace {

// Bits of a change's flags. An entry joins what happened with what it happened to: a modified file
// is 0x1000 | 0x10000 = 0x11000.
constexpr quint32 kCreated = 0x100;
constexpr quint32 kRemoved = 0x200;
constexpr quint32 kRenamed = 0x800;
constexpr quint32 kModified = 0x1000;
constexpr quint32 kIsFile = 0x10000;
constexpr quint32 kIsDir = 0x20000;

// Records what the hooks were asked for, so a test can tell a reload of the tree from a refresh of
// notes.
struct Calls
{
    int treeReloads = 0;
    // One entry per request: a set limits the refresh to these files, while nullopt stands for a
    // refresh of everything.
    QList<std::optional<QSet<QString>>> refreshes;
};

class ExternalChangesTest : public ::testing::Test
{
protected:
    // The status texts are compared word for word, so the language is fixed first. The note must
    // be on disk before it is opened.
    void SetUp() override
    {
        Localization::setActiveLanguage("en");
        a = dir.filePath("A.md");
        mirvo::test::writeFile(a, "alpha\n");
        changes.setHooks({ [this] { ++calls.treeReloads; },
            [this](std::optional<QSet<QString>> files) { calls.refreshes.append(files); } });
        note.open(a);
    }

    // Writes to disk and tells nobody: the note learns of it only from a later handle() or from
    // its own next save.
    void changeOutside(const QString &path, const QByteArray &text) { mirvo::test::writeFile(path, text); }

    QTemporaryDir dir;
    mirvo::test::NoteRig rig;
    ManualScheduler &clock = rig.clock;
    StatusModel &status = rig.status;
    Navigation &navigation = rig.navigation;
    OpenNote &note = rig.note;
    // Declared after the rig, because members are built in this order and this one is given the
    // rig's parts.
    ExternalChanges changes { rig.pause, note, status };
    Calls calls;
    QString a;
};

TEST_F(ExternalChangesTest, OutsideChangeReloadsACleanOpenNote)
{
    changeOutside(a, "alpha from elsewhere\n");
    // Taken before the batch, so that the check for token + 1 below proves exactly one reload of
    // the editor.
    const int token = note.editorReloadToken();
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(note.fileContent(), "alpha from elsewhere\n");
    EXPECT_EQ(note.editorReloadToken(), token + 1);
    EXPECT_EQ(status.text(), "Updated externally: A.md");
    ASSERT_EQ(calls.refreshes.size(), 1);
    EXPECT_EQ(calls.refreshes[0], QSet<QString> { a });
    EXPECT_EQ(calls.treeReloads, 0);
}

// One three-way merge: loaded is the common base, mine and theirs are the two versions that grew
// from it, and saved is what both the file and the editor must hold afterwards.
struct MergeCase
{
    const char *name;
    const char *loaded;
    const char *mine;
    const char *theirs;
    const char *saved;
    const char *conflictNote; // none when the sides did not clash
    const char *status;
    bool notified; // the watcher reports the change before the save is due
};

void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutsideChangeOfADirtyNote : public ExternalChangesTest, public ::testing::WithParamInterface<MergeCase>
{
};

// Another program changes the note while it has unsaved edits: neither its change nor the user's
// edits may be lost, whether the watcher reports the change first or the save comes upon it.
TEST_P(OutsideChangeOfADirtyNote, IsMergedAndNoVersionIsLost)
{
    const MergeCase &c = GetParam();
    // Disk and editor start from the same text, which gives the merge its base. The order matters:
    // the edit comes next and the outside version last, so that the note is already dirty when the
    // file changes under it.
    changeOutside(a, c.loaded);
    note.loadIntoEditor(c.loaded);
    note.noteEdited(c.mine);
    changeOutside(a, c.theirs);
    if (c.notified)
        changes.handle({ { a, kModified | kIsFile } });
    else
        clock.advance(OpenNote::kSaveDelayMs);

    EXPECT_FALSE(note.isDirty());
    EXPECT_EQ(mirvo::test::readFile(a).toStdString(), c.saved);
    EXPECT_EQ(note.fileContent().toStdString(), c.saved);
    EXPECT_EQ(status.text().toStdString(), c.status);
    // The name carries the clock's day and minute. The save delay is too short to leave 10:00, so
    // both ways of finding the change give the same name.
    const QString conflict = dir.filePath("A (conflict 2026-07-13 1000).md");
    if (c.conflictNote)
        EXPECT_EQ(mirvo::test::readFile(conflict).toStdString(), c.conflictNote);
    else
        EXPECT_FALSE(QFileInfo::exists(conflict));
    // Nothing is left to save over the merged note.
    clock.advance(OpenNote::kSaveDelayMs);
    EXPECT_EQ(mirvo::test::readFile(a).toStdString(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideChangeOfADirtyNote,
    ::testing::Values(MergeCase { "ApartReported", "# A\none\ntwo\n", "# A\none typed\ntwo\n",
                          "# A\none\ntwo\n- [x] synced\n", "# A\none typed\ntwo\n- [x] synced\n", nullptr,
                          "A.md changed externally — merged with your changes.", true },
        MergeCase { "ApartFoundBySave", "# A\none\ntwo\n", "# A\none typed\ntwo\n", "# B\none\ntwo\n",
            "# B\none typed\ntwo\n", nullptr, "A.md changed externally — merged with your changes.", false },
        MergeCase { "SameLineReported", "# A\none\ntwo\n", "# A\none typed\ntwo\n", "# A\none theirs\ntwo\n",
            "# A\none typed\ntwo\n", "# A\none theirs\ntwo\n",
            "⚠️ A.md changed externally in the lines you edited — your lines are kept, the other "
            "version "
            "is in "
            "“A (conflict 2026-07-13 1000).md”.",
            true },
        MergeCase { "SameLineFoundBySave", "x\n", "mine\n", "theirs\n", "mine\n", "theirs\n",
            "⚠️ A.md changed externally in the lines you edited — your lines are kept, the other "
            "version "
            "is in "
            "“A (conflict 2026-07-13 1000).md”.",
            false },
        MergeCase {
            "TheyWroteWhatITyped", "x\n", "same\n", "same\n", "same\n", nullptr, "Saved: A.md", false }),
    [](const ::testing::TestParamInfo<MergeCase> &p) { return std::string(p.param.name); });

// A note whose name takes nearly all of a file name's 255 bytes clashes with another program's
// save: the save still goes through, and the other version is kept under a name cut to fit.
TEST_F(ExternalChangesTest, ALongNamedNoteKeepsTheOtherVersionUnderANameThatFits)
{
    // 120 letters of two bytes each and three of one byte make 243 bytes, 246 with ".md", which
    // still fits. The conflict suffix with its extension takes 30 bytes, so the uncut name would
    // need 273.
    const QString base = QString(120, u'ä') + QStringLiteral("xyz");
    const QString longNote = dir.filePath(base + ".md");
    changeOutside(longNote, "x\n");
    note.open(longNote);
    note.loadIntoEditor("x\n");
    note.noteEdited("mine\n");
    changeOutside(longNote, "theirs\n");
    // Saves at once, without moving the clock. A clash still counts as a successful save, since
    // both versions end up on disk.
    ASSERT_TRUE(note.flushSave()) << status.text().toStdString();

    EXPECT_EQ(mirvo::test::readFile(longNote), "mine\n");
    // 255 bytes less " (conflict 2026-07-13 1000).md" and room for a number: 221 bytes of the name,
    // which end inside a letter, so 110 letters are kept.
    const QString kept = QString(110, u'ä') + " (conflict 2026-07-13 1000).md";
    EXPECT_EQ(mirvo::test::readFile(dir.filePath(kept)), "theirs\n");
    EXPECT_EQ(status.text(),
        "⚠️ " + base
            + ".md changed externally in the lines you edited — your lines are kept, the other "
              "version is in “"
            + kept + "”.");
}

// The caret stands at 4 + 4 = 8, before "typed". The merge puts a line of 15 characters above it,
// so the pending shift has to be 15 to reach the same word at 23.
TEST_F(ExternalChangesTest, AMergeKeepsTheCaretOnItsLine)
{
    mirvo::test::FakeEditor editor;
    changeOutside(a, "one\ntwo\n");
    note.loadIntoEditor("one\ntwo\n");
    rig.editor.set(&editor);
    editor.text = "one\ntwo typed\n";
    editor.caret = editor.text.indexOf("typed");
    note.noteEdited(editor.text);
    changeOutside(a, "new first line\none\ntwo\n");
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(note.fileContent(), "new first line\none\ntwo typed\n");
    EXPECT_EQ(editor.caret + note.pendingCaretShift(), note.fileContent().indexOf("typed"));
    // The rig holds a plain pointer to the local editor, which is destroyed before the rig, so it
    // is taken out here.
    rig.editor.set(nullptr);
}

// Another program appends to the note line by line while the user types at its top and the editor
// saves after every keystroke: not one line of either may go missing.
TEST_F(ExternalChangesTest, AnOutsideWriterRacingTheSavesLosesNothing)
{
    changeOutside(a, "# A\n");
    note.loadIntoEditor("# A\n");
    mirvo::test::OutsideWriter writer(a, 300);
    int typed = 0;
    // Goes on until the writer is done and at least 50 lines are typed, so a fast writer cannot
    // cut the typing short.
    while (writer.writing() || typed < 50) {
        // Built on the editor's current text, which holds the lines merged so far; an older copy
        // would delete them again. Typing at the top stays apart from lines appended at the end,
        // so no conflict note is expected.
        note.noteEdited(QStringLiteral("mine %1\n").arg(typed++) + note.editorText());
        // A save may give up while the writer keeps changing the note; the edits stay for the next.
        note.flushSave();
    }
    ASSERT_TRUE(writer.finish());
    // The writer's last lines may have come after the last save.
    note.noteEdited(QStringLiteral("mine %1\n").arg(typed++) + note.editorText());
    // With the writer finished, nothing changes the file during this save, so here it must
    // succeed, unlike those in the loop.
    ASSERT_TRUE(note.flushSave());

    const QString saved = QString::fromUtf8(mirvo::test::readFile(a));
    EXPECT_EQ(note.fileContent(), saved);
    EXPECT_EQ(writer.lost(saved), QStringList());
    const QStringList lines = saved.split(u'\n');
    // Exactly one: zero would be a lost line, two a line that a merge took in twice.
    for (int i = 0; i < typed; ++i)
        EXPECT_EQ(lines.count(QStringLiteral("mine %1").arg(i)), 1) << "typed line " << i;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("A (conflict 2026-07-13 1000).md")));
}

// Another program left bytes that are no UTF-8 text: the save replaces nothing and keeps the user's
// edits, since a merge cannot read what it would write over.
TEST_F(ExternalChangesTest, AnUnreadableOutsideChangeIsNeitherReplacedNorMerged)
{
    // The edit comes before the outside bytes, so the save finds a file that no longer matches
    // what was loaded. Failing has to leave the note dirty, or the edit would never be saved
    // again.
    note.noteEdited("mine\n");
    changeOutside(a, "\xff\xfe not text\n");
    EXPECT_FALSE(note.flushSave());
    EXPECT_TRUE(note.isDirty());
    EXPECT_EQ(note.pendingContent(), "mine\n");
    EXPECT_EQ(mirvo::test::readFile(a), "\xff\xfe not text\n");
    EXPECT_TRUE(status.text().startsWith("Save failed: ")) << status.text().toStdString();
}

// A report says only that the file was touched. The text on disk equals the loaded one, so the
// user is told nothing.
TEST_F(ExternalChangesTest, TouchedWithoutChangeSaysNothing)
{
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_TRUE(status.text().isEmpty());
}

// Both batches come 500 ms after the save and the clock stands still between them, so the time
// passed cannot tell the echo from the other program's write. The second batch reloads the tree
// once because B.md is new.
TEST_F(ExternalChangesTest, OwnSaveIsNotSeenButAnotherProgramsChangeInThePauseIs)
{
    note.noteEdited("mine\n");
    clock.advance(1200); // saved
    ASSERT_EQ(status.text(), "Saved: A.md");
    clock.advance(500);

    // The echo of our own write, with the temporary file of the atomic replace.
    changes.handle({ { a + ".XyZ123", kCreated | kRenamed | kIsFile }, { a, kRenamed | kIsFile } });
    EXPECT_TRUE(calls.refreshes.isEmpty());
    EXPECT_EQ(status.text(), "Saved: A.md");

    // Another program writes the note (and another one) a moment later, still inside the pause.
    const QString b = dir.filePath("B.md");
    changeOutside(a, "written by git pull\n");
    changeOutside(b, "new\n");
    changes.handle({ { a, kModified | kIsFile }, { b, kCreated | kIsFile } });
    ASSERT_EQ(calls.refreshes.size(), 1);
    EXPECT_EQ(calls.refreshes[0], (QSet<QString> { a, b }));
    EXPECT_EQ(calls.treeReloads, 1);
    EXPECT_EQ(note.fileContent(), "written by git pull\n");
    EXPECT_EQ(status.text(), "Updated externally: A.md");
}

// 2500 ms after the save the pause is over, and a report of the very same text asks for a refresh.
// Within the pause it would ask for none.
TEST_F(ExternalChangesTest, OwnWriteEchoLaterThanThePauseCountsAgain)
{
    note.noteEdited("mine\n");
    clock.advance(1200);
    clock.advance(2500);
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(calls.refreshes.size(), 1);
}

// A changed folder may stand for many changed files, as after a checkout, so the open note is
// compared with the disk although the batch names only Sub.
TEST_F(ExternalChangesTest, StructuralBatchReadsTheOpenNoteEvenWhenItIsNotNamed)
{
    changeOutside(a, "alpha after a checkout\n");
    changes.handle({ { dir.filePath("Sub"), kCreated | kIsDir } });
    EXPECT_EQ(calls.treeReloads, 1);
    EXPECT_EQ(note.fileContent(), "alpha after a checkout\n");
    EXPECT_EQ(status.text(), "Updated externally: A.md");
}

// What one batch must set off. With no refresh expected, fullRefresh is not looked at.
struct BatchCase
{
    const char *name;
    QList<std::pair<QString, quint32>> batch; // paths relative to the vault
    int treeReloads;
    int refreshes;
    bool fullRefresh;
};

class ExternalBatchTest : public ExternalChangesTest, public ::testing::WithParamInterface<BatchCase>
{
};

TEST_P(ExternalBatchTest, Reacts)
{
    const BatchCase &row = GetParam();
    QList<FileChange> batch;
    for (const auto &[rel, flags] : row.batch)
        batch.append({ dir.filePath(rel), flags });
    // The named files are not created first, so these reactions have to follow from paths and
    // flags alone.
    changes.handle(batch);
    EXPECT_EQ(calls.treeReloads, row.treeReloads);
    // Stops the test on a wrong count, because the first entry is read below.
    ASSERT_EQ(calls.refreshes.size(), row.refreshes);
    if (row.refreshes) {
        EXPECT_EQ(!calls.refreshes[0].has_value(), row.fullRefresh);
    }
}

// A note inside a tool folder counts as little as an image, while ".MD" counts as a note. Changed
// text refreshes one file and leaves the tree alone; a new or renamed note needs both. A folder
// does not say which notes it holds, so everything is refreshed. The last row has an empty path,
// which names the vault folder itself, and neither the file nor the folder bit.
INSTANTIATE_TEST_SUITE_P(Batches, ExternalBatchTest,
    ::testing::Values(
        BatchCase { "ToolFoldersOnly",
            { { ".git/index", kModified | kIsFile }, { "node_modules/x/a.md", kCreated | kIsFile } }, 0, 0,
            false },
        BatchCase { "ImageAdded", { { "pic.png", kCreated | kIsFile } }, 0, 0, false },
        BatchCase { "NoteCreated", { { "New.md", kCreated | kIsFile } }, 1, 1, false },
        BatchCase { "NoteRenamedCapitalExtension", { { "Old.MD", kRenamed | kIsFile } }, 1, 1, false },
        BatchCase { "NoteModified", { { "B.md", kModified | kIsFile } }, 0, 1, false },
        BatchCase { "FolderCreated", { { "Sub", kCreated | kIsDir } }, 1, 1, true },
        BatchCase { "MustRescan", { { "", 0x1 } }, 1, 1, true }),
    [](const auto &row) { return std::string(row.param.name); });

// The day change.
struct DayCase
{
    const char *name;
    int shownOffset; // the timeline's day relative to the day before the change
    int daysPassed;
    // Whether the timeline is moved on to the new day.
    bool follows;
    int refreshes;
};

class DayChangeTest : public ::testing::TestWithParam<DayCase>
{
};

// DayChange is built at 23:00 on 13 July and so knows that day as the current one. A user who
// looks at another day must not be pulled away from it, but the refresh is due all the same.
TEST_P(DayChangeTest, MovesTheTimelineOnlyFromTheDayThatEnded)
{
    const DayCase &row = GetParam();
    ManualScheduler clock(QDateTime(QDate(2026, 7, 13), QTime(23, 0)));
    DayChange day(clock);
    QDate shown = QDate(2026, 7, 13).addDays(row.shownOffset);
    int shows = 0;
    int refreshes = 0;
    // The hooks read the shown day, show another one and refresh. The second writes back into
    // shown, so the checks below see where the timeline ended up.
    day.setHooks({ [&] { return shown; },
        [&](QDate d) {
            shown = d;
            ++shows;
        },
        [&] { ++refreshes; } });
    // With daysPassed 0 the clock stays at 23:00 on 13 July. With 1 it lands on 15 July at 01:00,
    // and the expected day is read from the clock after this jump.
    clock.setNow(clock.now().addDays(row.daysPassed).addSecs(3600 * (row.daysPassed ? 2 : 0)));
    day.handle();
    EXPECT_EQ(shows, row.follows ? 1 : 0);
    const QDate expected = row.follows ? clock.now().date() : QDate(2026, 7, 13).addDays(row.shownOffset);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(refreshes, row.refreshes);
    EXPECT_EQ(day.knownDay(), clock.now().date());
}

// Several days passed at once still make one move and one refresh, as WakeTwoDaysLater shows.
// Waking on the same day does neither.
INSTANTIATE_TEST_SUITE_P(Days, DayChangeTest,
    ::testing::Values(DayCase { "WakeSameDay", 0, 0, false, 0 },
        DayCase { "MidnightShowingYesterday", 0, 1, true, 1 },
        DayCase { "MidnightShowingAnotherDay", 3, 1, false, 1 },
        DayCase { "WakeTwoDaysLater", 0, 2, true, 1 }),
    [](const auto &row) { return std::string(row.param.name); });

// From 22:00 the first step ends 1 ms before midnight, where nothing may have fired. The next 48
// hours end 1 ms before the midnight of 16 July, so just two are passed, which also shows that the
// timer sets itself again after firing. The callback reads the clock, so firing too early would
// record the old date.
TEST(MidnightTimerTest, FiresAfterEachMidnight)
{
    ManualScheduler clock(QDateTime(QDate(2026, 7, 13), QTime(22, 0)));
    QList<QDate> fired;
    MidnightTimer timer(clock, [&] { fired.append(clock.now().date()); });
    clock.advance(2 * 3600 * 1000 - 1);
    EXPECT_TRUE(fired.isEmpty());
    clock.advance(2 * 24 * 3600 * 1000LL);
    EXPECT_EQ(fired, (QList<QDate> { QDate(2026, 7, 14), QDate(2026, 7, 15) }));
}

} // namespace
