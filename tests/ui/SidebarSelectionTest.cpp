/*
 * Checks the sidebar's selection in both directions: which row the app state highlights, and what
 * choosing a row writes into the state. The table tests pass plain values to
 * SidebarSelectionModel::current(), while the fixture starts a state over a small vault and sends
 * selections through apply() or through a SidebarList built on that state. The remaining tests
 * look at the rows, icons and content that the list and its pane show for a given state.
 */
#include "UiRig.h"

#include "core/appstate/FileNode.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/state/SidebarSelectionModel.h"

#include <gtest/gtest.h>

using namespace mirvo;
using S = SidebarSelection;
using B = BrowseScope;

namespace {

// A fixed moment, handed to current() and apply(), so that the expected day rows don't depend on
// when the tests run.
const QDateTime kNow(QDate(2026, 7, 13), QTime(15, 30));

// The scope and the selected file go in, and the highlighted row is expected back. An empty
// highlight means that no row is marked.
struct ReadRow
{
    const char *name;
    std::optional<BrowseScope> scope;
    std::optional<QString> selectedFile;
    std::optional<SidebarSelection> highlighted;
};

class ReadSelection : public ::testing::TestWithParam<ReadRow>
{
};

// Needs no rig: the result depends on the three arguments alone.
TEST_P(ReadSelection, FollowsTheStateAlone)
{
    const ReadRow &row = GetParam();
    EXPECT_EQ(SidebarSelectionModel::current(row.scope, row.selectedFile, kNow), row.highlighted);
}

// A scope takes precedence over the open note even if it has no row: "twoDaysAway" names a note as
// well and still expects nothing. Days are compared by date, not by elapsed hours, so 00:01 and
// 15:30 on 13 July both give daily(0), and 12 July gives daily(-1). The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, ReadSelection,
    ::testing::Values(ReadRow { "nothing", std::nullopt, std::nullopt, std::nullopt },
        ReadRow { "openNote", std::nullopt, QString("/v/a.md"), S::file("/v/a.md") },
        ReadRow { "folderWinsOverOpenNote", B::folder("/v/f"), QString("/v/a.md"), S::folder("/v/f") },
        ReadRow { "tag", B::tag("#x"), std::nullopt, S::tag("#x") },
        ReadRow { "yesterday", B::day(kNow.addDays(-1)), std::nullopt, S::daily(-1) },
        ReadRow {
            "todayEarlierHour", B::day(QDateTime(kNow.date(), QTime(0, 1))), std::nullopt, S::daily(0) },
        ReadRow { "tomorrow", B::day(kNow.addDays(1)), std::nullopt, S::daily(1) },
        ReadRow { "twoDaysAway", B::day(kNow.addDays(2)), QString("/v/a.md"), std::nullopt },
        ReadRow { "recent", B::of(B::Kind::recent), std::nullopt, S::of(S::Kind::recent) },
        ReadRow { "archive", B::of(B::Kind::archive), std::nullopt, S::of(S::Kind::archive) },
        ReadRow { "templates", B::of(B::Kind::templates), std::nullopt, S::of(S::Kind::templates) },
        ReadRow { "trash", B::of(B::Kind::trash), std::nullopt, S::of(S::Kind::trash) },
        ReadRow { "tasks", B::of(B::Kind::tasks), std::nullopt, S::of(S::Kind::tasks) },
        ReadRow { "recordings", B::of(B::Kind::recordings), std::nullopt, S::of(S::Kind::recordings) },
        ReadRow { "graph", B::of(B::Kind::graph), std::nullopt, S::of(S::Kind::graph) }),
    [](const auto &row) { return std::string(row.param.name); });

// The scope holds a date and the row is relative to now: 13 July is daily(0) on that day and
// daily(-1) when seen from 14 July.
TEST(ReadSelectionDay, CountsFromTheCurrentDayEachTime)
{
    const auto scope = B::day(kNow);
    EXPECT_EQ(SidebarSelectionModel::current(scope, std::nullopt, kNow), S::daily(0));
    EXPECT_EQ(SidebarSelectionModel::current(scope, std::nullopt, kNow.addDays(1)), S::daily(-1));
}

class ApplySelection : public ::testing::Test
{
protected:
    // The files are written before the start, so the state begins with a vault that already holds
    // them. The folder comes into being through the note put inside it.
    void SetUp() override
    {
        note = rig.put("Plan.md", "# Plan\n");
        folder = rig.vault + "/Projects";
        rig.put("Projects/Inner.md");
        rig.start();
    }
    mirvo::test::UiRig rig;
    QString note;
    QString folder;
};

// A listener to the scope's signal must already find the selected file that belongs to it, which
// is why the order of the two writes is checked.
TEST_F(ApplySelection, WritesTheSelectedFileBeforeTheScope)
{
    AppState &state = *rig.state;
    state.note().open(note);
    QStringList order;
    QObject::connect(&state.note(), &OpenNote::selectedFileChanged, &state, [&] { order << "file"; });
    QObject::connect(&state.navigation(), &Navigation::browseScopeChanged, &state, [&] { order << "scope"; });

    // A folder goes into both places: its path becomes the selected file as well as the scope.
    SidebarSelectionModel::apply(state.navigation(), state.note(), S::folder(folder), kNow);
    EXPECT_EQ(state.note().selectedFile(), folder);
    EXPECT_EQ(state.navigation().browseScope(), B::folder(folder));
    // Comparing the whole list also shows that each signal came exactly once.
    EXPECT_EQ(order, (QStringList { "file", "scope" }));

    // A tag has no path, so the folder selected before must not linger as the selected file.
    SidebarSelectionModel::apply(state.navigation(), state.note(), S::tag("#x"), kNow);
    EXPECT_EQ(state.note().selectedFile(), std::nullopt);
    EXPECT_EQ(state.navigation().browseScope(), B::tag("#x"));

    // The day is counted from the moment passed in: one day after 13 July gives a scope for 14
    // July.
    SidebarSelectionModel::apply(state.navigation(), state.note(), S::daily(1), kNow);
    EXPECT_EQ(state.navigation().browseScope(), B::day(kNow.addDays(1)));

    SidebarSelectionModel::apply(state.navigation(), state.note(), S::of(S::Kind::trash), kNow);
    EXPECT_EQ(state.navigation().browseScope(), B::of(B::Kind::trash));

    // Nothing chosen: the state stays as it is.
    SidebarSelectionModel::apply(state.navigation(), state.note(), std::nullopt, kNow);
    EXPECT_EQ(state.navigation().browseScope(), B::of(B::Kind::trash));

    // A note row clears the scope and opens the note.
    state.navigation().setEditorMode(EditorMode::planning);
    SidebarSelectionModel::apply(state.navigation(), state.note(), S::file(note), kNow);
    EXPECT_EQ(state.navigation().browseScope(), std::nullopt);
    EXPECT_EQ(state.note().openedFile(), note);
    // The mode was set to planning just before, so this shows that choosing a note also brings
    // back the notes editor.
    EXPECT_EQ(state.navigation().editorMode(), EditorMode::notes);
}

// The state is checked straight after each change, with no wait in between, so the list has to
// follow and write within the call itself.
TEST_F(ApplySelection, TheListHighlightsWhatTheStateNamesAndWritesWhatTheUserChooses)
{
    AppState &state = *rig.state;
    SidebarList list(sidebarPortsOf(state));
    EXPECT_EQ(list.highlighted(), std::nullopt);

    // From elsewhere: opening a note moves the highlight to its row.
    state.note().open(note);
    EXPECT_EQ(list.highlighted(), S::file(note));
    // A folder scope wins over the open note.
    state.navigation().setBrowseScope(B::folder(folder));
    EXPECT_EQ(list.highlighted(), S::folder(folder));
    // A day two days away has no row.
    state.navigation().setBrowseScope(B::day(QDateTime::currentDateTime().addDays(2)));
    // The list is given no fixed moment, so this day is built from the real clock. The day rows
    // reach from -1 to 1, and an offset of 2 falls outside them.
    EXPECT_EQ(list.highlighted(), std::nullopt);

    // From the user: choosing a row writes the state.
    const QModelIndex recent = list.rowFor(S::of(S::Kind::recent));
    // Qt takes an invalid index as a request to clear the current item, so the row has to exist
    // before it is chosen.
    ASSERT_TRUE(recent.isValid());
    list.setCurrentIndex(recent);
    EXPECT_EQ(state.navigation().browseScope(), B::of(B::Kind::recent));
    // Also clears the note that was opened at the beginning.
    EXPECT_EQ(state.note().selectedFile(), std::nullopt);

    const QModelIndex folderRow = list.rowFor(S::folder(folder));
    ASSERT_TRUE(folderRow.isValid());
    list.setCurrentIndex(folderRow);
    EXPECT_EQ(state.navigation().browseScope(), B::folder(folder));
    EXPECT_EQ(state.note().selectedFile(), folder);

    // The list clearing its selection leaves the state and brings the highlight back.
    list.clearSelection();
    EXPECT_EQ(state.navigation().browseScope(), B::folder(folder));
    // The scope did not change, so the highlight has to come back without a signal from the state.
    EXPECT_EQ(list.highlighted(), S::folder(folder));
}

TEST_F(ApplySelection, SectionsRowsAndTags)
{
    // "#beta" stands here twice to tell two counts apart: the group counts distinct tags, giving
    // "Hashtags (2)", while the second column of "#beta" counts its uses, also 2 beside a single
    // "#alpha".
    rig.put("Tagged.md", "#beta #alpha #beta @anna\n");
    rig.state->refreshPlanning();
    // Planning is refreshed in the background. The tags are read from its result, so the list is
    // built after it has finished.
    mirvo::test::waitFor([&] { return !rig.state->planning().isRunning(); });
    SidebarList list(sidebarPortsOf(*rig.state));
    QStringList sections;
    const QAbstractItemModel &model = *list.model();
    for (int i = 0; i < model.rowCount(); ++i)
        sections << model.index(i, 0).data().toString();
    EXPECT_EQ(sections, (QStringList { "OVERVIEW", "DAYS", "LOCATIONS", "SMART FOLDERS", "TAGS" }));
    // The Links row only with the graph switched on.
    EXPECT_FALSE(list.rowFor(S::of(S::Kind::graph)).isValid());
    // Changed on a copy and set as a whole. The list already exists at this point and has to gain
    // the row without being rebuilt.
    Config withGraph = rig.state->config();
    withGraph.graphEnabled = true;
    rig.state->setConfig(withGraph);
    ASSERT_TRUE(list.rowFor(S::of(S::Kind::graph)).isValid());
    EXPECT_EQ(list.rowFor(S::of(S::Kind::graph)).data().toString(), "Links");

    // Index 4 is the "TAGS" section in the order checked above.
    const QModelIndex tags = model.index(4, 0);
    ASSERT_EQ(model.rowCount(tags), 2);
    const QModelIndex mentions = model.index(0, 0, tags);
    const QModelIndex hashtags = model.index(1, 0, tags);
    EXPECT_EQ(mentions.data().toString(), "Mentions (1)");
    EXPECT_EQ(hashtags.data().toString(), "Hashtags (2)");
    // Collapsed in the view, yet its rows are in the model and can be read below.
    EXPECT_FALSE(list.isExpanded(hashtags));
    EXPECT_EQ(model.index(0, 0, hashtags).data().toString(), "#beta");
    EXPECT_EQ(model.index(0, 1, hashtags).data().toString(), "2");
    EXPECT_EQ(model.index(1, 0, hashtags).data().toString(), "#alpha");
    // The group labels are not selectable.
    EXPECT_FALSE(mentions.flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(SidebarModel::selectionOf(model.index(1, 0, hashtags)), S::tag("#alpha"));

    // An opened folder stays open across a reload of the tree.
    list.expand(list.rowFor(S::folder(folder)));
    rig.state->reloadTree();
    // The row is looked up again, because an index taken before the reload may no longer be valid.
    EXPECT_TRUE(list.isExpanded(list.rowFor(S::folder(folder))));
}

// The length is counted in characters as a reader sees them. A thumb with a skin tone is one
// character, although it takes two code points and four UTF-16 units, so it leaves the list
// showing. With a second thumb there are two, and the search shows.
TEST_F(ApplySelection, ThePaneShowsSearchResultsFromTwoCharacters)
{
    FileTreePane pane(sidebarPortsOf(*rig.state));
    EXPECT_EQ(pane.shownContent(), "list");
    pane.setSearchText("a");
    EXPECT_EQ(pane.shownContent(), "list");
    pane.setSearchText("ab");
    EXPECT_EQ(pane.shownContent(), "search");
    pane.setSearchText(QString::fromUtf8("👍🏽👍"));
    EXPECT_EQ(pane.shownContent(), "search");
    pane.setSearchText(QString::fromUtf8("👍🏽"));
    EXPECT_EQ(pane.shownContent(), "list");
}

// The order of precedence is an icon set by the user, then the emoji from the note's frontmatter,
// then the default symbol. "Own.md" has both of the first two and must show the star.
TEST(SidebarRowIcon, OwnIconThenFrontmatterEmojiForNotesOnly)
{
    mirvo::test::UiRig rig;
    const QString plain = rig.put("Plain.md");
    const QString sprout = rig.put("Sprout.md", "---\nemoji: 🌱\n---\n# Sprout\n");
    const QString own = rig.put("Own.md", "---\nemoji: 🌱\n---\n# Own\n");
    const QString folder = rig.vault + "/Projects";
    rig.put("Projects/Inner.md");
    AppState &state = rig.start();
    state.itemIcons().setIcon(QStringLiteral("star"), own);
    // An emoji recorded under a folder's path is never shown for the folder.
    QHash<QString, QString> emojis = state.index().noteEmojis();
    // Added to a copy of the recorded emojis and set back, so the entry of "Sprout.md" is kept for
    // the check below.
    emojis.insert(folder, QString::fromUtf8("🌱"));
    state.index().setNoteEmojis(emojis);
    SidebarList list(sidebarPortsOf(state));
    EXPECT_EQ(list.rowIcon(FileNode { plain, "Plain.md", false, std::nullopt }), "doc.text");
    EXPECT_EQ(list.rowIcon(FileNode { sprout, "Sprout.md", false, std::nullopt }), QString::fromUtf8("🌱"));
    EXPECT_EQ(list.rowIcon(FileNode { own, "Own.md", false, std::nullopt }), "star");
    // The folder flag decides here: the emoji is recorded under this very path and the default
    // symbol still wins.
    EXPECT_EQ(list.rowIcon(FileNode { folder, "Projects", true, QList<FileNode> {} }), "folder");
}

TEST(FileTreePaneEmpty, WithoutAVaultTheFirstRunViewWinsOverTheSearch)
{
    mirvo::test::UiRig rig;
    Config c = rig.config();
    // The list of vaults is emptied and the single path points to a folder this test doesn't
    // create, so neither setting yields a vault.
    c.vaults = QList<VaultConfig> {};
    c.vaultPath = rig.home.filePath("Gone");
    rig.start(c);
    FileTreePane pane(sidebarPortsOf(*rig.state));
    // Three characters are enough to show the search when there is a vault, so this proves that
    // the first-run view comes first.
    pane.setSearchText("abc");
    EXPECT_EQ(pane.shownContent(), "onboarding");
}

} // namespace
