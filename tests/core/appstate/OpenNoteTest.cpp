/*
 * Drives the open note through editing, saving and switching tabs on a clock that moves only when
 * the test advances it. An edit marks the note dirty and starts two delays: 1.2 s of quiet until
 * the file is written and 2.5 s until the planning data is refreshed. Opening another note or
 * closing the open one saves first, and a failed save cancels the step so that no edits are lost.
 * The fixture's hooks record refreshes, auto-block runs and trash requests instead of carrying
 * them out.
 */
#include "../work/ManualScheduler.h"
#include "NoteRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include "Wait.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;

namespace {

// One request for a refresh: an unset file set means everything is to be read again.
struct Refresh
{
    OpenNote::Files files;
    QDateTime at;
};

// One open note over a temporary folder, with a clock the test moves and a record of every
// planning refresh the note asks for.
class OpenNoteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Status texts are compared word for word in English, and the language is shared by all
        // tests of the process.
        Localization::setActiveLanguage("en");
        a = write("A.md", "alpha\n");
        b = write("B.md", "beta\n");
        c = write("C.md", "gamma\n");
        note.setHooks({
            [this](std::function<void()> completion, OpenNote::Files files) {
                // The completion runs at once, as if the refresh finished immediately, so what the
                // note does afterwards happens within the same clock step.
                refreshes.append({ files, clock.now() });
                completion();
            },
            [this] { ++autoBlocks; },
            [this](const QString &path) { trashed.append(path); },
        });
    }

    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        mirvo::test::writeFile(path, text);
        return path;
    }

    // Declared first and so destroyed last: the files outlive the note that may still refer to
    // them.
    QTemporaryDir dir;
    mirvo::test::NoteRig rig;
    // These references point into the rig and must stay below it, as members are initialised in
    // the order of their declaration.
    ManualScheduler &clock = rig.clock;
    StatusModel &status = rig.status;
    Navigation &navigation = rig.navigation;
    OpenNote &note = rig.note;
    QList<Refresh> refreshes;
    int autoBlocks = 0;
    QStringList trashed;
    QString a, b, c;
};

TEST_F(OpenNoteTest, TwoEditsASecondApartGiveOneWriteAfterTheSecond)
{
    note.open(a);
    mirvo::test::SignalCounter statusSpy(&status, &StatusModel::textChanged);
    note.noteEdited("alpha 1\n");
    clock.advance(1000);
    note.noteEdited("alpha 12\n");
    // The second edit restarts the delay. At 2199 ms it has been quiet for 1199 ms, so the file is
    // still old although the first edit is over two seconds back; one more millisecond completes
    // the 1200.
    clock.advance(1199);
    EXPECT_EQ(mirvo::test::readFile(a), "alpha\n");
    EXPECT_TRUE(note.isDirty());
    clock.advance(1);
    EXPECT_EQ(mirvo::test::readFile(a), "alpha 12\n");
    EXPECT_FALSE(note.isDirty());
    clock.advance(10000);
    // One status change in all proves a single write, with no late second save from the first
    // edit.
    ASSERT_EQ(statusSpy.count(), 1);
    EXPECT_EQ(status.text(), "Saved: A.md");
}

TEST_F(OpenNoteTest, TypingBurstGivesOneIncrementalRefreshOfThatFileAfterTheRest)
{
    note.open(a);
    const QDateTime start = clock.now();
    // Edits fall at 0, 300, 600, 900 and 1200 ms. The gaps are shorter than the save delay, so
    // nothing is written during the burst.
    for (int i = 0; i < 5; ++i) {
        note.noteEdited(QString("alpha %1\n").arg(i));
        clock.advance(300);
    }
    const QDateTime lastKey = start.addMSecs(4 * 300);
    clock.advance(20000);
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_EQ(refreshes[0].files, QSet<QString> { a });
    // Counted from the last edit at 1200 ms, not from the save at 2400 ms: the refresh is due at
    // 3700 ms.
    EXPECT_EQ(refreshes[0].at, lastKey.addMSecs(2500));
    EXPECT_EQ(autoBlocks, 1);
    EXPECT_EQ(mirvo::test::readFile(a), "alpha 4\n");
}

TEST_F(OpenNoteTest, TypingResumedAfterASaveReArmsAndRefreshesEverything)
{
    note.open(a);
    note.noteEdited("alpha 1\n");
    clock.advance(2000); // saved at 1.2 s, re-index armed for 2.5 s
    note.noteEdited("alpha 12\n");
    clock.advance(20000);
    ASSERT_EQ(refreshes.size(), 1);
    // The edit at 2000 ms comes after a save but before the refresh due at 2500 ms. It postpones
    // that refresh and widens it from the one file to everything.
    EXPECT_FALSE(refreshes[0].files.has_value());
    // The clock stands at 22000 ms, so this is 4500 ms: 2.5 s after the second edit.
    EXPECT_EQ(refreshes[0].at, clock.now().addMSecs(-20000 + 2500));
    EXPECT_EQ(mirvo::test::readFile(a), "alpha 12\n");
}

TEST_F(OpenNoteTest, FailedSaveKeepsTheEditsAndStopsTheSwitch)
{
    QTemporaryDir other;
    const QString gone = other.filePath("Sub/Gone.md");
    mirvo::test::writeFile(gone, "old\n");
    // Leaves the tabs in the order gone, b with gone as the open note, so b can be the target of
    // the switch without adding a tab.
    note.open(gone);
    note.open(b);
    note.open(gone);
    note.noteEdited("typed\n");
    // Without its folder the file cannot be written, which makes the save before a switch fail.
    ASSERT_TRUE(QDir(other.filePath("Sub")).removeRecursively());

    note.open(b);
    EXPECT_EQ(note.openedFile(), gone);
    EXPECT_EQ(note.selectedFile(), gone);
    EXPECT_TRUE(note.isDirty());
    EXPECT_EQ(note.pendingContent(), "typed\n");
    EXPECT_TRUE(status.text().startsWith("Save failed: ")) << status.text().toStdString();

    // Both ways of closing need the same save first, so they must fail as well and leave the tabs
    // as they were.
    note.closeTab(gone);
    note.closeAllTabs();
    EXPECT_EQ(note.openTabs(), (QStringList { gone, b }));
    EXPECT_EQ(note.openedFile(), gone);
    EXPECT_TRUE(note.isDirty());
    EXPECT_TRUE(refreshes.isEmpty());

    // Once the folder is back the edits go where they belong and the switch happens.
    ASSERT_TRUE(QDir().mkpath(other.filePath("Sub")));
    // The kept edits are saved by the next switch, with no further typing needed.
    note.open(b);
    EXPECT_EQ(mirvo::test::readFile(gone), "typed\n");
    EXPECT_EQ(note.openedFile(), b);
}

TEST_F(OpenNoteTest, OpeningTheOpenNoteAgainOnlyScrollsAndSignals)
{
    note.open(a);
    note.noteEdited("alpha edited\n");
    const int token = note.editorReloadToken();
    const int opened = navigation.counter(Navigation::Request::openNote);
    // A reload would discard the unsaved edit, so the token must not move; the line and the
    // navigation request are passed on all the same.
    note.open(a, 3);
    EXPECT_EQ(note.editorReloadToken(), token);
    EXPECT_TRUE(note.isDirty());
    EXPECT_EQ(note.scrollToLine(), 3);
    EXPECT_EQ(navigation.counter(Navigation::Request::openNote), opened + 1);
    // A negative line is ignored and the earlier target of 3 remains.
    note.open(a, -1);
    EXPECT_EQ(note.scrollToLine(), 3);
}

TEST_F(OpenNoteTest, DifferentSpellingOfTheSamePathAddsNoSecondTabButReloads)
{
    note.open(a);
    const QString dotted = dir.path() + "/./A.md";
    const int token = note.editorReloadToken();
    // Tabs are matched by the file they mean, so the first spelling stays the only tab. The test
    // for "already open" does not match the dotted path, and the editor loads the file once more.
    note.open(dotted);
    EXPECT_EQ(note.openTabs(), QStringList { a });
    EXPECT_EQ(note.editorReloadToken(), token + 1);
}

TEST_F(OpenNoteTest, ClosingTabs)
{
    note.open(a);
    note.open(b);
    note.open(c);
    note.closeTab(b); // not the open note
    EXPECT_EQ(note.openTabs(), (QStringList { a, c }));
    EXPECT_EQ(note.openedFile(), c);

    // The tabs are A C, so B is added at the end, and opening A selects its existing tab without
    // moving it.
    note.open(b);
    note.open(a);
    note.closeTab(a); // the open note first of A C B: the tab that takes its place opens
    EXPECT_EQ(note.openedFile(), c);
    note.closeTab(b); // not open
    note.noteEdited("gamma edited\n");
    note.closeTab(c); // the only tab: saved first, then an empty editor
    EXPECT_EQ(mirvo::test::readFile(c), "gamma edited\n");
    EXPECT_TRUE(note.openTabs().isEmpty());
    EXPECT_FALSE(note.openedFile());
    EXPECT_FALSE(note.selectedFile());
    EXPECT_TRUE(note.fileContent().isEmpty());
}

TEST_F(OpenNoteTest, AdjacentTabsWrapAround)
{
    note.open(a);
    note.open(b);
    note.open(c);
    note.selectAdjacentTab(+1);
    EXPECT_EQ(note.openedFile(), a);
    note.selectAdjacentTab(-1);
    EXPECT_EQ(note.openedFile(), c);
    // A path without a tab must not close everything else.
    note.closeOtherTabs(dir.filePath("none.md"));
    EXPECT_EQ(note.openTabs().size(), 3);
    note.closeOtherTabs(b);
    EXPECT_EQ(note.openTabs(), QStringList { b });
    EXPECT_EQ(note.openedFile(), b);
    // With one tab left the wrap ends on the same note.
    note.selectAdjacentTab(+1);
    EXPECT_EQ(note.openedFile(), b);
}

TEST_F(OpenNoteTest, UnreadableFileIsSelectedWithATabWhileTheEditorKeepsThePreviousNote)
{
    note.open(a);
    const QString missing = dir.filePath("missing.md");
    // Selected and opened file part ways here: the tab and the selection follow the request, while
    // the editor keeps the last text it could load.
    note.open(missing, 2);
    EXPECT_EQ(note.selectedFile(), missing);
    EXPECT_TRUE(note.openTabs().contains(missing));
    EXPECT_EQ(note.openedFile(), a);
    EXPECT_EQ(status.text(), "File not readable: missing.md");
    EXPECT_FALSE(note.scrollToLine());
}

TEST_F(OpenNoteTest, TextTypedWithNoNoteOpenIsNeverWritten)
{
    note.noteEdited("stray\n");
    EXPECT_TRUE(note.isDirty());
    // Well past both delays: an empty status shows that there was neither a save nor a failed
    // attempt.
    clock.advance(5000);
    EXPECT_TRUE(status.text().isEmpty());
    // Opening a note drops the stray text. If it were saved first, it could end up in a file it
    // was not typed for.
    note.open(a);
    EXPECT_FALSE(note.isDirty());
    EXPECT_EQ(note.fileContent(), "alpha\n");
}

TEST_F(OpenNoteTest, DeletingTheSelectionTrashesNotesButNeverFolders)
{
    // Selects the folder without opening it, as a click in a file tree could.
    note.setSelectedFile(dir.path());
    note.deleteSelectedNote();
    EXPECT_TRUE(trashed.isEmpty());
    note.open(a);
    note.deleteSelectedNote();
    EXPECT_EQ(trashed, QStringList { a });
}

} // namespace

namespace {

TEST(OpenNoteGermanTest, StatusTextsComeFromTheGermanTable)
{
    Localization::setActiveLanguage("de");
    QTemporaryDir dir;
    const QString path = dir.filePath("Notiz.md");
    mirvo::test::writeFile(path, "a\n");
    mirvo::test::NoteRig rig;
    rig.note.open(path);
    rig.note.noteEdited("b\n");
    rig.clock.advance(1200);
    EXPECT_EQ(rig.status.text(), "Gespeichert: Notiz.md");
    rig.note.open(dir.filePath("fehlt.md"));
    EXPECT_EQ(rig.status.text(), "Datei nicht lesbar: fehlt.md");
    // The language is process-wide, so later tests would otherwise see German texts. The checks
    // above are EXPECTs, which do not leave the test early, so this line is reached.
    Localization::setActiveLanguage("en");
}

TEST_F(OpenNoteTest, ClosingTheTabOfAnUnreadableNoteSelectsTheNoteTheEditorShows)
{
    note.open(a);
    const QString missing = dir.filePath("missing.md");
    note.open(missing);
    ASSERT_EQ(note.selectedFile(), missing);
    // The closed tab is the selected one but not the opened one, so the selection falls back to
    // the note in the editor.
    note.closeTab(missing);
    EXPECT_EQ(note.openTabs(), QStringList { a });
    EXPECT_EQ(note.selectedFile(), a);
    EXPECT_EQ(note.openedFile(), a);
}

struct TabMove
{
    const char *name;
    const char *moved;
    // The index the tab has after the move, counted from 0; values outside the range are clamped.
    qsizetype to;
    const char *order;
};

class OpenNoteTabMoveTest : public OpenNoteTest, public ::testing::WithParamInterface<TabMove>
{
};

TEST_P(OpenNoteTabMoveTest, PutsTheTabAtThePositionAndKeepsTheOpenNote)
{
    note.open(a);
    note.open(b);
    note.open(c);
    // Attached after the three notes are open, so only signals of the move are counted.
    mirvo::test::SignalCounter changes(&note, &OpenNote::openTabsChanged);
    note.moveTab(dir.filePath(QString::fromLatin1(GetParam().moved)), GetParam().to);
    QStringList names;
    for (const QString &tab : note.openTabs())
        names.append(QFileInfo(tab).completeBaseName());
    EXPECT_EQ(names.join(u' '), QString::fromLatin1(GetParam().order));
    // A move that leaves the order as it was must stay silent; a real move signals once, not once
    // for taking out and once for putting in.
    EXPECT_EQ(changes.count(), names.join(u' ') == QStringLiteral("A B C") ? 0 : 1);
    EXPECT_EQ(note.openedFile(), c);
}

// Moving A to 2 in A B C gives B C A. Position 9 is cut to the last index and -4 to 0. A path that
// has no tab changes nothing.
INSTANTIATE_TEST_SUITE_P(Orders, OpenNoteTabMoveTest,
    ::testing::Values(TabMove { "FirstToLast", "A.md", 2, "B C A" },
        TabMove { "LastToFirst", "C.md", 0, "C A B" }, TabMove { "MiddleForward", "B.md", 2, "A C B" },
        TabMove { "PastTheEndIsLast", "A.md", 9, "B C A" },
        TabMove { "BeforeTheStartIsFirst", "C.md", -4, "C A B" }, TabMove { "SamePlace", "B.md", 1, "A B C" },
        TabMove { "NoTab", "none.md", 0, "A B C" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
