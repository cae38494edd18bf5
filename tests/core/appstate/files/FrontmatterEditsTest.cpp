/*
 * Tests that changes to a note's leading YAML block (emoji, cover, task switch) reach the file,
 * the open editor and the status line. Most tests start an AppState through StateRig, write or
 * open a note, call FrontmatterEdits and compare the whole file, so key order and empty lines are
 * part of what is checked. The photo tests put a LoopbackHttp server behind the real network
 * transport. The API base and the replace hook are static settings that outlive a test, so the
 * test that changes one sets it back at its end. The last tests cover blocks that cannot be
 * rewritten.
 */
#include "StateRig.h"
#include "support/LoopbackHttp.h"

#include "core/appstate/FileNode.h"
#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/UnsplashService.h"
#include "core/tasks/NoteRewrite.h"
#include "platform/network/NetworkGet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LoopbackHttp;
using mirvo::test::readFile;
using mirvo::test::StateRig;
using mirvo::test::waitUntil;

namespace {

// Requests go out as in the window, which installs Qt Network's transport at its start.
struct NetworkInstalled
{
    // The destructor sets back what install() returned here, so the swap lasts as long as this
    // object. Declare it before anything that sends a request.
    platform::HttpGet::Transport before = platform::NetworkGet::install();
    ~NetworkInstalled() { platform::HttpGet::setTransport(before); }
};

// rig.state is null until a test calls openNote() or rig.start(), so edits() and status() may be
// used only after one of them.
class FrontmatterEditsTest : public ::testing::Test
{
protected:
    // The note is written after start() has waited for its index run, so that run does not see it.
    // A test that needs the note's tasks in the lists writes the note first and then starts the
    // rig itself.
    AppState &openNote(const QByteArray &text)
    {
        AppState &state = rig.start();
        state.note().open(rig.note("Ideas.md", text));
        return state;
    }
    FrontmatterEdits &edits() { return rig.state->frontmatter(); }
    QString status() const { return rig.state->status().text(); }

    StateRig rig;
};

// What the two getters must answer for an open note with this text. No emoji in the block is
// nullopt, not an empty string.
struct ReadCase
{
    QByteArray text;
    bool tasksEnabled;
    std::optional<QString> emoji;
};

class FrontmatterReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(FrontmatterReadTest, ReadsTheOpenNotesBlock)
{
    StateRig rig;
    AppState &state = rig.start();
    state.note().open(rig.note("n.md", GetParam().text));
    EXPECT_EQ(state.frontmatter().noteTasksEnabled(), GetParam().tasksEnabled);
    EXPECT_EQ(state.frontmatter().noteEmoji(), GetParam().emoji);
}

// "Off" and "0" switch the tasks off, while "ja" and an empty value leave them on. In the last row
// a line of 4000 x stands before the closing line and neither key counts: tasks stay on although
// the block says nein, and there is no emoji.
INSTANTIATE_TEST_SUITE_P(Rows, FrontmatterReadTest,
    ::testing::Values(ReadCase { "---\naufgaben: Off\n---\n", false, std::nullopt },
        ReadCase { "---\naufgaben: 0\nemoji: 🌱\n---\n", false, QString("🌱") },
        ReadCase { "---\naufgaben: ja\n---\n", true, std::nullopt },
        ReadCase { "---\naufgaben:\n---\n", true, std::nullopt },
        ReadCase {
            "---\nemoji: 🌱\naufgaben: nein\n" + QByteArray(4000, 'x') + "\n---\n", true, std::nullopt }));

// No save is awaited between the edit and the second read, so the answer has to come from the text
// handed to noteEdited() and not from an earlier parse of the opened text.
TEST_F(FrontmatterEditsTest, TheCacheFollowsUnsavedText)
{
    AppState &state = openNote("---\nemoji: 🌱\n---\n");
    EXPECT_EQ(edits().noteEmoji(), QString("🌱"));
    state.note().noteEdited("---\nemoji: 🔥\n---\n");
    EXPECT_EQ(edits().noteEmoji(), QString("🔥"));
}

TEST_F(FrontmatterEditsTest, SettingTheEmojiWritesUnsavedEditsFirstAndReloadsTheEditor)
{
    AppState &state = openNote("# Ideas\n");
    state.note().noteEdited("# Ideas\ntyped\n");
    // Taken after the typing, so that a higher token later can only come from setting the emoji.
    const int token = state.note().editorReloadToken();
    edits().setNoteEmoji(QString("🌱"));
    // A new block is set off from the text by an empty line.
    const QString expected = "---\nemoji: 🌱\n---\n\n# Ideas\ntyped\n";
    // File and editor must agree with nothing left pending. If the editor kept its old text, its
    // next save would write the block away again.
    EXPECT_EQ(readFile(rig.path("Ideas.md")), expected.toUtf8());
    EXPECT_EQ(state.note().fileContent(), expected);
    EXPECT_FALSE(state.note().pendingContent());
    EXPECT_GT(state.note().editorReloadToken(), token);
    EXPECT_EQ(state.index().noteEmojis().value(rig.path("Ideas.md")), "🌱");

    // The same emoji again writes nothing; removing the only key leaves no block.
    state.index().setNoteEmojis({});
    // The index map was emptied by hand just before. A call that wrote would put the emoji back
    // into it, so the map staying empty shows that the call stopped early.
    edits().setNoteEmoji(QString("🌱"));
    EXPECT_TRUE(state.index().noteEmojis().isEmpty());
    edits().setNoteEmoji(std::nullopt);
    EXPECT_EQ(readFile(rig.path("Ideas.md")), "# Ideas\ntyped\n");
}

// Both credit keys name the source of the old picture, so they have to go together with it when a
// plain colour takes its place.
TEST_F(FrontmatterEditsTest, APlainCoverDropsThePhotoCredit)
{
    openNote("---\ncover: /x.jpg\ncover_credit: Ann\ncover_credit_link: https://a\n---\nbody\n");
    edits().setNoteCover(QString("#ff8800"));
    // Bare, YAML would read the colour as a comment.
    EXPECT_EQ(readFile(rig.path("Ideas.md")), "---\ncover: \"#ff8800\"\n---\nbody\n");
    // The getter gives the value without the quotes that the file needs.
    EXPECT_EQ(edits().noteCover(), QString("#ff8800"));
}

TEST_F(FrontmatterEditsTest, AnotherProgramsSaveInBetweenIsKept)
{
    openNote("line one\n");
    int calls = 0;
    // The hook runs before each attempt to replace the file. Its first run slips in another save,
    // so that attempt is given up and the emoji is set again on the new text. The second run
    // changes nothing and the write goes through, hence two calls.
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        if (calls++ == 0)
            mirvo::test::writeFile(rig.path("Ideas.md"), "line one\nfrom the sync client\n");
    });
    edits().setNoteEmoji(QString("🌱"));
    // The hook is static and its lambda refers to locals of this test, so it must not stay set
    // after the test ends.
    NoteRewrite::setBeforeReplaceHookForTesting({});
    EXPECT_EQ(readFile(rig.path("Ideas.md")), "---\nemoji: 🌱\n---\n\nline one\nfrom the sync client\n");
    EXPECT_EQ(calls, 2);
}

TEST_F(FrontmatterEditsTest, TheTaskSwitchHidesANotesTasksAndSaysSo)
{
    // Written before start(), so that the first index run finds the task and the inbox begins with
    // one entry.
    const QString plan = rig.note("Plan.md", "- [ ] call\n");
    AppState &state = rig.start();
    ASSERT_EQ(state.tasks().inbox().size(), 1);
    // The path is passed because Plan.md is not open; the switch works on a note by its path as
    // well.
    edits().setNoteTasksEnabled(false, plan);
    // The inbox is filled by an index run, so it can be compared only once the run that follows
    // the switch is over.
    rig.settle();
    EXPECT_EQ(status(), "Tasks from this note hidden from the lists");
    EXPECT_EQ(readFile(plan), "---\naufgaben: nein\n---\n\n- [ ] call\n");
    EXPECT_TRUE(state.tasks().inbox().isEmpty());
    // With the text cleared, the second, equal call can be seen to report nothing.
    state.status().setText("");
    edits().setNoteTasksEnabled(false, plan);
    EXPECT_EQ(status(), "");
    // Switching on removes the key instead of writing a yes. It was the only key, so the block and
    // its empty line go too and the file has its first bytes again.
    edits().setNoteTasksEnabled(true, plan);
    EXPECT_EQ(status(), "Tasks from this note appear in the lists again");
    EXPECT_EQ(readFile(plan), "- [ ] call\n");
}

TEST_F(FrontmatterEditsTest, AFolderSwitchCountsTheNotesItChangedAndStaysInsideTheFolder)
{
    // b.md is off from the start, and "Projects 2" begins with the same letters as "Projects"
    // without lying inside it.
    rig.note("Projects/a.md", "- [ ] a\n");
    rig.note("Projects/Sub/b.md", "---\naufgaben: nein\n---\n- [ ] b\n");
    const QString other = rig.note("Projects 2/c.md", "- [ ] c\n");
    rig.start();
    // Only a.md changes here, so the count is 1 and not 2. A bare prefix test on the path would
    // have caught c.md too.
    edits().setTasksEnabled(false, rig.path("Projects"));
    EXPECT_EQ(status(), "1 note hidden from the lists");
    EXPECT_EQ(readFile(other), "- [ ] c\n");
    rig.settle();
    // The slash at the end still names the same folder, where both notes are off by now.
    edits().setTasksEnabled(false, rig.path("Projects/"));
    EXPECT_EQ(status(), "All notes in this folder are already hidden");
    // Now a.md and b.md both change, which gives 2.
    edits().setTasksEnabled(true, rig.path("Projects"));
    EXPECT_EQ(status(), "2 notes provide tasks again");
    // No folder of this name was made; it gets the same answer as a folder without notes.
    edits().setTasksEnabled(true, rig.path("Empty"));
    EXPECT_EQ(status(), "No notes in this folder");
}

TEST_F(FrontmatterEditsTest, APhotoIsDownloadedBesideTheNoteAndBecomesItsCover)
{
    const NetworkInstalled network;
    LoopbackHttp server;
    server.route("/photo.jpg", { 200, "JPEGDATA", {}, false, false });
    server.route("/track", { 200, "{}", {}, false, false });
    // Makes the local server the service's own host, so that the request to /track may carry the
    // key.
    UnsplashService::setApiBaseForTesting(server.base());
    Config config = rig.config();
    // The blanks and the line break must be cut before the key goes into a header, where a line
    // break would end the line early. The check further down expects exactly "Client-ID
    // secret-key".
    config.unsplashAccessKey = "  secret-key \n";
    rig.start(config);
    rig.state->note().open(rig.note("Ideas.md", "body\n"));

    UnsplashPhoto photo { "abc_1-X", server.url("/thumb.jpg"), server.url("/photo.jpg"), "Ann Lee",
        "https://unsplash.com/@ann", server.url("/track") };
    // The spy has to exist before the call, or a signal sent early would be missed.
    QSignalSpy finished(&edits(), &FrontmatterEdits::coverDownloadFinished);
    edits().setNoteCoverUnsplash(photo);
    ASSERT_TRUE(finished.wait(10000));
    // The name is made of the note's name, the word Cover and the photo id, with the picture
    // placed in the note's folder.
    const QString picture = rig.path("Ideas Cover abc_1-X.jpg");
    EXPECT_EQ(readFile(picture), "JPEGDATA");
    // The block holds the link, the credit and the cover in this order, and the cover is the full
    // path of the picture rather than its web address.
    EXPECT_EQ(readFile(rig.path("Ideas.md")),
        ("---\ncover_credit_link: https://unsplash.com/@ann\ncover_credit: Ann Lee\ncover: " + picture
            + "\n---\n\nbody\n")
            .toUtf8());
    EXPECT_EQ(edits().noteCoverCredit(), QString("Ann Lee"));

    // The finished signal says nothing about the request to /track, so wait until both heads are
    // in. They may come in either order, which is why the loop tells them apart by path.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    for (const QByteArray &head : server.requests()) {
        if (head.startsWith("GET /track"))
            EXPECT_TRUE(head.contains("Authorization: Client-ID secret-key\r\n")) << head.constData();
        else
            EXPECT_FALSE(head.contains("Authorization")) << head.constData();
    }
    // The local server's port is gone after this test, so the base must not go on pointing at it.
    UnsplashService::setApiBaseForTesting({});
}

TEST_F(FrontmatterEditsTest, AFailedDownloadLeavesTheNoteAlone)
{
    const NetworkInstalled network;
    LoopbackHttp server;
    openNote("body\n");
    QSignalSpy finished(&edits(), &FrontmatterEdits::coverDownloadFinished);
    // No route was set for /gone.jpg, so the server answers 404. The finished signal comes after a
    // failure too, and the reason is in the status text.
    edits().setNoteCoverUnsplash({ "abc", {}, server.url("/gone.jpg"), "Ann", {}, {} });
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(status().startsWith("Cover not loaded: ")) << status().toStdString();
    EXPECT_EQ(readFile(rig.path("Ideas.md")), "body\n");
    EXPECT_FALSE(rig.exists("Ideas Cover abc.jpg"));
}

// A photo id and address that must be refused, with the status text this gives.
struct RefusedCase
{
    QString id;
    QString url;
    QString status;
};

class RefusedPhotoTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedPhotoTest, NothingIsFetchedOrWritten)
{
    StateRig rig;
    AppState &state = rig.start();
    state.note().open(rig.note("Ideas.md", "body\n"));
    // No transport is installed and no signal awaited: the refusal has to be complete when the
    // call returns.
    state.frontmatter().setNoteCoverUnsplash({ GetParam().id, {}, GetParam().url, "Ann", {}, {} });
    EXPECT_EQ(state.status().text(), GetParam().status);
    // Comparing the folder's file list, rather than asking for one name, catches a picture saved
    // in it under another name as well.
    EXPECT_EQ(QDir(rig.vaults[0]).entryList(QDir::Files), QStringList { "Ideas.md" });
}

// The id becomes part of a file name, so "../../x" could lead out of the note's folder; an id with
// a blank is refused too. Of the addresses, http and file are refused with a reason, while text
// that is no address is dropped without a message.
INSTANTIATE_TEST_SUITE_P(Rows, RefusedPhotoTest,
    ::testing::Values(RefusedCase { "../../x", "https://images.example/p.jpg",
                          "Cover not loaded: The photo id is not valid." },
        RefusedCase { "a b", "https://images.example/p.jpg", "Cover not loaded: The photo id is not valid." },
        RefusedCase {
            "abc", "http://images.example/p.jpg", "Cover not loaded: Pictures are only loaded over https." },
        RefusedCase { "abc", "file:///etc/passwd", "Cover not loaded: Pictures are only loaded over https." },
        RefusedCase { "abc", "not a url", "" }));

TEST(UnsplashServiceTest, TheKeyGoesOnlyToTheServicesOwnHost)
{
    UnsplashService::setApiBaseForTesting({});
    EXPECT_TRUE(UnsplashService::mayReceiveKey(QUrl("https://api.unsplash.com/photos/abc/download?ixid=1")));
    EXPECT_FALSE(UnsplashService::mayReceiveKey(QUrl("http://api.unsplash.com/photos/abc/download")));
    EXPECT_FALSE(UnsplashService::mayReceiveKey(QUrl("https://api.unsplash.com.evil.example/x")));
    EXPECT_FALSE(UnsplashService::mayReceiveKey(QUrl("https://evil.example/?api.unsplash.com")));
    EXPECT_FALSE(UnsplashService::mayReceiveKey(QUrl("https://api.unsplash.com:8443/x")));
}

TEST_F(FrontmatterEditsTest, ItemIconsAreKeyedByTheirPathInThePrimaryVault)
{
    // Two vaults are needed here, so the test uses its own rig and leaves the fixture's unstarted.
    StateRig two({ "A", "B" });
    AppState &state = two.start();
    ItemIcons &icons = state.itemIcons();
    const QString folder = two.vaults[0] + "/Projects";
    const QString other = two.vaults[1] + "/x.md";
    EXPECT_EQ(icons.iconName(FileNode { folder, "Projects", true, QList<FileNode>() }), "folder");
    EXPECT_EQ(icons.displayIcon(other), "doc.text");
    icons.setIcon(QString("star"), folder);
    icons.setIcon(QString("flag"), other);
    icons.setColor(QString("00FF00"), folder);
    EXPECT_EQ(icons.iconName(FileNode { folder, "Projects", true, QList<FileNode>() }), "star");
    // The folder lies in the primary vault and is stored as "Projects"; the file in the second
    // vault keeps its full path as the key.
    EXPECT_EQ(state.config().itemIcons, (Config::StringMap { { "Projects", "star" }, { other, "flag" } }));
    EXPECT_EQ(icons.colorHex(folder), QString("00FF00"));
    icons.setIcon(std::nullopt, folder);
    icons.setIcon(std::nullopt, other);
    // With the last icon gone the saved config drops the key altogether instead of keeping an
    // empty map.
    EXPECT_FALSE(Config::read()->itemIcons);
    EXPECT_FALSE(readFile(Config::path()).contains("itemIcons"));
}

} // namespace

// A note that opens a block and never closes it: writing a new block in front of it would leave
// the old "---" line to turn the whole note into frontmatter. Every frontmatter write refuses and
// says why; the file keeps its bytes.
struct BrokenBlockCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    QByteArray text;
};

class BrokenBlockTest : public ::testing::TestWithParam<BrokenBlockCase>
{
};

TEST_P(BrokenBlockTest, NoFrontmatterWriteTouchesAnUnclosedBlock)
{
    StateRig rig;
    AppState &state = rig.start();
    const QString note = rig.note("Broken.md", GetParam().text);
    state.note().open(note);
    ASSERT_TRUE(state.frontmatter().frontmatter().problem);

    // Asking the same function for the reason lets the test check that each write passes it on
    // behind its own label, without fixing the wording.
    const QString why = *FrontmatterEdits::blockProblem(QString::fromUtf8(GetParam().text));
    const std::vector<std::pair<QString, std::function<void()>>> writes = {
        { "Set emoji", [&] { state.frontmatter().setNoteEmoji(QString("🌱")); } },
        { "Set cover", [&] { state.frontmatter().setNoteCover(QString("color:ink")); } },
        { "Task toggle", [&] { state.frontmatter().setNoteTasksEnabled(false, note); } },
    };
    // The status is cleared before each write, so the message of one cannot pass for that of the
    // next.
    for (const auto &[label, write] : writes) {
        state.status().setText("");
        write();
        EXPECT_EQ(readFile(note), GetParam().text) << label.toStdString();
        EXPECT_EQ(state.status().text(), label + " failed: " + why);
    }
}

// The last row has a closing line, but blanks follow the dashes of its opening line, and that is
// refused as well.
INSTANTIATE_TEST_SUITE_P(Rows, BrokenBlockTest,
    ::testing::Values(BrokenBlockCase { "NeverClosed", "---\nemoji: 🌱\n# Title\nbody\n" },
        BrokenBlockCase { "OnlyTheOpeningLine", "---" },
        BrokenBlockCase { "CarriageReturnLinesNeverClosed", "---\r\nemoji: 🌱\r\n# Title\r\nbody\r\n" },
        BrokenBlockCase { "BlanksAfterTheOpeningLine", "---  \ncover: color:ink\n---\nbody\n" }),
    [](const auto &row) { return std::string(row.param.name); });

// "--- x" does not open a block, two dash lines in a row are an empty but closed one, and CR LF
// line ends close a block just as LF does.
TEST(FrontmatterBlockProblem, ASoundBlockOrNoBlockCanBeRewritten)
{
    for (const char *text : { "", "# Title\n", "---\nemoji: 🌱\n---\nbody\n", "---\n---\n", "--- x\nbody\n",
             "---\r\nemoji: 🌱\r\n---\r\nbody\r\n" })
        EXPECT_FALSE(FrontmatterEdits::blockProblem(QString::fromUtf8(text))) << text;
}
