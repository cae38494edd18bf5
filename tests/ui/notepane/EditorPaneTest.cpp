// The editor pane over a real vault: what it shows for each browse scope and selection, the tab
// bar's place, the header's rows and the footer's two forms.
#include "../UiRig.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/perf/Perf.h"
#include "ui/kit/StatusLine.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/EmojiButton.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PaneFooter.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::UiRig;

namespace {

// One row: what is set up and the name shownContent() must then give. A scope of nullopt leaves
// the note alone to decide.
struct ContentCase
{
    const char *name;
    std::optional<BrowseScope::Kind> scope;
    bool noteOpen;
    const char *content;
};

class PaneContentTest : public ::testing::TestWithParam<ContentCase>
{
};

TEST_P(PaneContentTest, TheScopeDecidesBeforeTheNote)
{
    // The note is opened before the scope is set, so a row with both shows that the scope takes
    // the editor's place even when it comes second.
    UiRig rig;
    const QString note = rig.put("Plan.md", "# Plan\n");
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    if (GetParam().noteOpen)
        state.note().open(note);
    // A folder scope needs a path and gets the vault's root. The other kinds are made from the
    // kind alone.
    if (const auto kind = GetParam().scope)
        state.navigation().setBrowseScope(
            *kind == BrowseScope::Kind::folder ? BrowseScope::folder(rig.vault) : BrowseScope::of(*kind));
    EXPECT_EQ(pane.shownContent(), GetParam().content);
    // The header and the footer's note row belong to an open note without a list in its place.
    const bool noteShown = GetParam().noteOpen && !GetParam().scope;
    EXPECT_EQ(pane.headerShown(), noteShown);
    EXPECT_EQ(pane.footer().showsNoteRow(), noteShown);
    // A text is set first, so the divider is checked on a line that has something to show. It must
    // be there exactly when the note row is.
    state.status().setText("Saved: Plan.md");
    EXPECT_EQ(pane.footer().statusLine().hasDivider(), noteShown);
}

using K = BrowseScope::Kind;
// Folder, day, trash and recent share the one content name "list", while tasks, recordings and
// graph each have their own. FolderOverANote, for example, opens Plan.md, then scopes to the
// vault's root and must give "list" without header or note row.
INSTANTIATE_TEST_SUITE_P(Rows, PaneContentTest,
    ::testing::Values(ContentCase { "NothingOpen", std::nullopt, false, "empty" },
        ContentCase { "NoteOpen", std::nullopt, true, "editor" },
        ContentCase { "TasksOverANote", K::tasks, true, "tasks" },
        ContentCase { "RecordingsOverANote", K::recordings, true, "recordings" },
        ContentCase { "GraphOverANote", K::graph, true, "graph" },
        ContentCase { "FolderOverANote", K::folder, true, "list" },
        ContentCase { "Day", K::day, false, "list" },
        ContentCase { "TrashOverANote", K::trash, true, "list" },
        ContentCase { "Recent", K::recent, false, "list" }),
    [](const auto &row) { return std::string(row.param.name); });

// The note is opened once only: clearing the scope must bring back the editor and the header
// without a second open(), so a scope covers the note and does not close it.
TEST(EditorPane, LeavingAScopeBringsTheSelectedNoteBackWithItsHeader)
{
    UiRig rig;
    const QString note = rig.put("Plan.md", "# Plan\n");
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    state.note().open(note);
    state.navigation().setBrowseScope(BrowseScope::of(K::tasks));
    EXPECT_FALSE(pane.headerShown());
    state.navigation().setBrowseScope(std::nullopt);
    EXPECT_EQ(pane.shownContent(), "editor");
    EXPECT_TRUE(pane.headerShown());
}

// One row: how many notes are opened, whether a folder list then covers them, and whether the tab
// bar must show.
struct TabCase
{
    const char *name;
    int tabs;
    bool folderListed;
    bool barShown;
};

class TabBarPlaceTest : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(TabBarPlaceTest, TheBarShowsForTwoTabsOrOneWithoutAList)
{
    UiRig rig;
    const QString a = rig.put("A.md", "# A\n");
    const QString b = rig.put("B.md", "# B\n");
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    // The counts add up: 1 opens only A.md, 2 opens A.md and then B.md, 0 leaves the pane without
    // a tab.
    if (GetParam().tabs >= 1)
        state.note().open(a);
    if (GetParam().tabs >= 2)
        state.note().open(b);
    if (GetParam().folderListed)
        state.navigation().setBrowseScope(BrowseScope::folder(rig.vault));
    EXPECT_EQ(pane.tabBarWanted(), GetParam().barShown);
    // The slot must carry out what tabBarWanted() decides. The pane is never shown here, so
    // isVisible() would be false in every row; isHidden() tells only whether the slot itself was
    // hidden.
    EXPECT_EQ(!pane.tabBarSlot().isHidden(), GetParam().barShown);
}

// A single tab gets the bar only while no list is up; a second tab keeps it even under a list.
INSTANTIATE_TEST_SUITE_P(Rows, TabBarPlaceTest,
    ::testing::Values(TabCase { "NoTab", 0, false, false }, TabCase { "OneTab", 1, false, true },
        TabCase { "OneTabUnderAList", 1, true, false }, TabCase { "TwoTabsUnderAList", 2, true, true }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EditorPane, EachUpdateIsMeasuredAsViewEditorPane)
{
    // The counters are static and outlive a test, so they are switched on and emptied before the
    // pane exists.
    PerfStats::setEnabledForTesting(true);
    PerfStats::resetForTesting();
    {
        // The inner scope ends the pane and its state before the snapshot is taken.
        UiRig rig;
        const QString note = rig.put("Plan.md", "# Plan\n");
        AppState &state = rig.start();
        EditorPane pane(notePanePortsOf(state));
        state.note().open(note);
    }
    // The entries are copied out and the measuring is put back before the first check: a failing
    // ASSERT leaves the test at once and would otherwise leave the switch set for the tests after
    // it.
    const auto entries = PerfStats::snapshot().entries;
    PerfStats::resetForTesting();
    PerfStats::forgetEnabledForTesting();
    ASSERT_TRUE(entries.count(QStringLiteral("viewEditorPane")));
    EXPECT_GE(entries.at(QStringLiteral("viewEditorPane")).count, 2u);
    EXPECT_EQ(entries.at(QStringLiteral("viewEditorPane")).units, 0);
}

// The same header shows first a note without a cover and then one with a cover, so the second half
// also checks that the row moves and the button grows on a switch of notes.
TEST(EditorPane, ACoverPullsTheEmojiRowUpOverTheBannersLowerEdge)
{
    UiRig rig;
    const QString plain = rig.put("Plain.md", "---\nemoji: 🌱\n---\n# Plain\n");
    const QString covered = rig.put("Covered.md", "---\ncover: color:ink\nemoji: 🌱\n---\n# Covered\n");
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    pane.resize(800, 600);
    pane.show();
    // The positions below are read from the laid-out widgets, so the window has to be up first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    NoteHeader &header = pane.header();

    state.note().open(plain);
    EXPECT_FALSE(header.hasCover());
    EXPECT_EQ(header.emojiRow().y(), 8);
    EXPECT_FALSE(header.addCoverButton().isHidden());
    EXPECT_EQ(header.emojiButton().drawnSize(), 34);

    state.note().open(covered);
    ASSERT_TRUE(header.hasCover());
    const QRect banner = header.banner().geometry();
    // The banner keeps 10 pixels from the left, top and right edges, hence the width less 20.
    EXPECT_EQ(banner, QRect(10, 10, header.width() - 20, 150));
    // QRect::bottom() is the last row inside, here 10 + 150 - 1 = 159. The emoji row so starts at
    // 159 + 1 - 22 = 138 and covers the banner's lowest 22 pixels.
    EXPECT_EQ(header.emojiRow().y(), banner.bottom() + 1 - 22);
    EXPECT_TRUE(header.addCoverButton().isHidden());
    EXPECT_EQ(header.banner().shown(), CoverBanner::Shown::gradient);
    EXPECT_EQ(header.banner().gradient(), (QList<QColor> { QColor("#172033"), QColor("#33415F") }));
    EXPECT_EQ(header.emojiButton().drawnSize(), 44);
    EXPECT_TRUE(header.emojiButton().onTile());
}

TEST(EditorPane, WithoutANoteTheFooterIsThePlainStatusLine)
{
    UiRig rig;
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    state.status().setText("Saved: x");
    EXPECT_FALSE(pane.footer().showsNoteRow());
    EXPECT_EQ(pane.footer().statusLine().shownText(), "Saved: x");
    EXPECT_FALSE(pane.footer().statusLine().hasDivider());
}

} // namespace

// The status shows once, in the footer's page that is shown: the hidden page never shows itself
// over it, whatever texts come and go.
TEST(EditorPane, TheFooterShowsTheStatusOnce)
{
    // Each round builds its own rig, so no text or tab of the first round reaches the second.
    for (const bool noteOpen : { true, false }) {
        SCOPED_TRACE(noteOpen ? "note open" : "no note");
        UiRig rig;
        const QString note = rig.put("Plan.md", "# Plan\n");
        AppState &state = rig.start();
        EditorPane pane(notePanePortsOf(state));
        pane.resize(700, 500);
        pane.show();
        if (noteOpen)
            state.note().open(note);
        // The empty text stands between two others, so the line has to go away and come back in
        // the same pane.
        for (const QString text : { "Saved: Plan.md", "", "Export failed: the folder is gone" }) {
            state.status().setText(text);
            QStringList shown;
            // findChildren() also returns the line on the hidden page; isVisible() is false for it
            // because its parent is hidden.
            for (const StatusLine *line : pane.footer().findChildren<StatusLine *>())
                if (line->isVisible())
                    shown << line->shownText();
            // With a note open an empty text leaves no line visible, so the list is empty. Without
            // a note the plain line stays and shows the empty text, so the list holds one empty
            // string.
            const QStringList once = text.isEmpty() && noteOpen ? QStringList() : QStringList { text };
            EXPECT_EQ(shown, once) << text.toStdString();
            EXPECT_EQ(pane.footer().statusLine().shownText(), text);
        }
    }
}
