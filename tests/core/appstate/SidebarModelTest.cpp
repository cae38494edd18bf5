/*
 * Checks how folders and notes are read from disk into file nodes, and how the things a sidebar
 * can show are named and compared. The file node tests build small trees in a temporary directory
 * and compare the names read back, order included. The others touch no files: they make browse
 * scopes and selections through their factory functions and check titles, a symbol, equality and
 * hashing. Titles depend on the interface language and the display locale, which are set for the
 * whole process and not per object.
 */
#include "ScopedDisplayLocale.h"
#include "core/appstate/BrowseScope.h"
#include "core/appstate/FileNode.h"
#include "core/appstate/SidebarSelection.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Keeps the order of the nodes, so a comparison with an expected list checks the sorting as well
// as the choice of entries.
QStringList names(const QList<FileNode> &nodes)
{
    QStringList out;
    for (const FileNode &n : nodes)
        out.append(n.name);
    return out;
}

// The pointer leads into `nodes`, so the caller must keep that list alive while using it. A name
// that is not there gives nullptr.
const FileNode *find(const QList<FileNode> &nodes, const QString &name)
{
    for (const FileNode &n : nodes) {
        if (n.name == name)
            return &n;
    }
    return nullptr;
}

TEST(FileNodeTest, TreeListsFoldersFirstAndOnlyNotes)
{
    QTemporaryDir dir;
    const auto put = [&](const char *rel) { mirvo::test::writeFile(dir.filePath(rel), "x\n"); };
    put("Banana.md");
    put("apple.md");
    put("zeta/inner.md");
    put("image.png");
    put("Notes.MD");
    put("node_modules/pkg/readme.md");
    put("deep/node_modules/x.md");
    put(".obsidian/workspace.md");
    put(".hidden.md");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Folder.md")));

    const QList<FileNode> tree = FileNode::childrenOf(dir.path());
    // Case counts neither for the order nor for the suffix: apple.md comes before Banana.md, and
    // Notes.MD is a note. Folder.md is a directory despite its name and sorts among the folders.
    EXPECT_EQ(
        names(tree), (QStringList { "deep", "Folder.md", "zeta", "apple.md", "Banana.md", "Notes.MD" }));
    // Its only content is a skipped node_modules, so the folder stays in the tree with an empty
    // list of children.
    const FileNode *deep = find(tree, "deep");
    ASSERT_TRUE(deep && deep->children);
    EXPECT_TRUE(deep->children->isEmpty());
    EXPECT_FALSE(deep->containsNote());
    const FileNode *zeta = find(tree, "zeta");
    ASSERT_TRUE(zeta);
    EXPECT_TRUE(zeta->containsNote());
    EXPECT_TRUE(find(tree, "Folder.md")->isDirectory);
    // A file has no list of children at all, which tells it apart from a folder with an empty one.
    EXPECT_FALSE(find(tree, "apple.md")->children.has_value());
}

// A folder is listed one level at a time: the sidebar reads a folder when it is shown.
TEST(FileNodeTest, ListingReadsOneLevelAndHoldsNoteLooksDeeper)
{
    QTemporaryDir dir;
    const auto put = [&](const char *rel) { mirvo::test::writeFile(dir.filePath(rel), "x\n"); };
    put("top.md");
    put("a/b/c/deep.md");
    put("empty/b/image.png");
    const QList<FileNode> listing = FileNode::listingOf(dir.path());
    EXPECT_EQ(names(listing), (QStringList { "a", "empty", "top.md" }));
    ASSERT_TRUE(listing.first().children);
    // Empty here means "not read yet": a/b exists on disk. Whether there is a note further down
    // has to be asked of holdsNote, which goes down to a/b/c/deep.md.
    EXPECT_TRUE(listing.first().children->isEmpty());
    EXPECT_TRUE(FileNode::holdsNote(dir.filePath("a")));
    EXPECT_FALSE(FileNode::holdsNote(dir.filePath("empty")));
    EXPECT_EQ(names(FileNode::childrenOf(dir.path())), names(listing));
}

// A link to a folder is never entered: it is a note when its name says so, and left out otherwise.
TEST(FileNodeTest, LinksToFoldersCountAsFiles)
{
    QTemporaryDir dir;
    mirvo::test::writeFile(dir.filePath("real/inner.md"), "x\n");
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("loop")));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("Linked.md")));
    ASSERT_TRUE(QFile::link(dir.filePath("real/inner.md"), dir.filePath("alias.md")));

    // The trailing slash must not show up as a double slash in the paths of the nodes, which the
    // alias.md check below would catch.
    const QList<FileNode> listing = FileNode::listingOf(dir.path() + "/");
    EXPECT_EQ(names(listing), (QStringList { "real", "alias.md", "Linked.md" }));
    EXPECT_FALSE(find(listing, "Linked.md")->isDirectory);
    EXPECT_EQ(find(listing, "alias.md")->path, QDir(dir.path()).absolutePath() + "/alias.md");
}

TEST(FileNodeTest, UnreadableFolderGivesNothing)
{
    EXPECT_TRUE(FileNode::childrenOf("/nonexistent/mirvo/folder").isEmpty());
}

TEST(BrowseScopeTest, TitlesAndSymbols)
{
    Localization::setActiveLanguage("en");
    // Day names follow the system's locale unless pinned; this test reads English ones.
    const mirvo::test::ScopedDisplayLocale english(QStringLiteral("en_US"));
    const QDateTime now(QDate(2026, 7, 13), QTime(10, 0));
    EXPECT_EQ(BrowseScope::day(now.addDays(1)).title(now), "Tomorrow");
    EXPECT_EQ(BrowseScope::day(now.addDays(-1)).title(now), "Yesterday");
    // Thirteen hours after `now` but on the same date: the title goes by calendar day, not by the
    // time between.
    EXPECT_EQ(BrowseScope::day(QDateTime(QDate(2026, 7, 13), QTime(23, 0))).title(now), "Today");
    const QString later = BrowseScope::day(now.addDays(2)).title(now);
    EXPECT_TRUE(later.contains("Wednesday")) << later.toStdString();
    EXPECT_TRUE(later.contains("15")) << later.toStdString();
    EXPECT_EQ(BrowseScope::folder("/v/Projects").title(), "Projects");
    EXPECT_EQ(BrowseScope::tag("#work").title(), "#work");
    EXPECT_EQ(BrowseScope::of(BrowseScope::Kind::graph).title(), "Links");
    EXPECT_EQ(BrowseScope::of(BrowseScope::Kind::recent).symbol(), "clock.arrow.circlepath");
}

TEST(BrowseScopeTest, DaysCompareAsInstants)
{
    const QDate d(2026, 7, 13);
    // Both would have the same title, yet they are different scopes, because the time of day takes
    // part in the comparison.
    EXPECT_NE(BrowseScope::day(QDateTime(d, QTime(8, 0))), BrowseScope::day(QDateTime(d, QTime(9, 0))));
    EXPECT_EQ(BrowseScope::day(QDateTime(d, QTime(8, 0))), BrowseScope::day(QDateTime(d, QTime(8, 0))));
    EXPECT_NE(BrowseScope::folder("/a"), BrowseScope::tag("/a"));
}

TEST(SidebarSelectionTest, EqualByKindAndPayload)
{
    EXPECT_EQ(SidebarSelection::daily(-1), SidebarSelection::daily(-1));
    EXPECT_NE(SidebarSelection::daily(0), SidebarSelection::daily(1));
    EXPECT_NE(SidebarSelection::file("/a.md"), SidebarSelection::folder("/a.md"));
    // Equal selections must also hash alike, or the set would keep both.
    QSet<SidebarSelection> set { SidebarSelection::tag("#x"), SidebarSelection::tag("#x") };
    EXPECT_EQ(set.size(), 1);
}

} // namespace
