/*
 * Checks the note list alone and inside the note pane: which notes a scope and a filter leave, in
 * which order, when rows are rebuilt, and what choosing a row opens. The fixture writes four notes
 * with fixed modification times before the state starts, so the expected orders are known. Scope
 * and filter changes show in listed() at once, while changes on disk need a reindex whose callback
 * the tests wait for. Opening a note finishes in the event loop, so the tests wait for the opened
 * file before they compare it.
 */
#include "UiRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/folderlist/NoteRowDelegate.h"
#include "ui/icons/ItemIcon.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Returns void because the ASSERT macros leave the function with a plain return. The file is
// opened first, since Qt sets times only on an open file.
void touch(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList names(const QList<NoteMeta> &notes)
{
    QStringList out;
    for (const NoteMeta &n : notes)
        out << n.name;
    return out;
}

class FolderList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The days are staggered against the alphabet: newest first gives Weekly planning, Inbox,
        // Daily, Alpha. An order by name and an order by date can therefore not be confused.
        const QDateTime base(QDate(2026, 3, 3), QTime(9, 5));
        touch(rig.put("Projects/Weekly planning.md"), base);
        touch(rig.put("Projects/Deep/Alpha.md", "see #proj\n"), base.addDays(-3));
        touch(rig.put("Inbox.md", "see #proj\n"), base.addDays(-1));
        touch(rig.put("Templates/Daily.md"), base.addDays(-2));
        rig.start();
    }
    mirvo::test::UiRig rig;
};

TEST_F(FolderList, ListsTheScopeNarrowedByName)
{
    FolderListView view(folderListPortsOf(*rig.state));
    view.setScope(BrowseScope::folder(rig.vault + "/Projects"));
    // A folder scope includes subfolders, as Alpha lies in Projects/Deep, and sorts by name:
    // Weekly planning is three days newer but comes second.
    EXPECT_EQ(names(view.listed()), (QStringList { "Alpha", "Weekly planning" }));
    EXPECT_EQ(view.countText(), "2");
    // The filter is trimmed and ignores case, so "  Plan " finds "Weekly planning".
    view.setFilter("  Plan ");
    EXPECT_EQ(names(view.listed()), QStringList { "Weekly planning" });
    view.setFilter("Projects"); // folders and contents are never searched
    EXPECT_TRUE(view.listed().isEmpty());
    EXPECT_EQ(view.countText(), "0");
    EXPECT_TRUE(view.showsEmptyState());
    // A filter of blanks counts as no filter and brings both notes back.
    view.setFilter("   ");
    EXPECT_EQ(view.listed().size(), 2);

    view.setScope(BrowseScope::of(BrowseScope::Kind::recent));
    EXPECT_EQ(names(view.listed()), (QStringList { "Weekly planning", "Inbox", "Daily", "Alpha" }));
    view.setScope(BrowseScope::tag("#proj"));
    // Tags are found in the notes' text across folders, and the result is again ordered by name,
    // although Inbox is the newer one.
    EXPECT_EQ(names(view.listed()), (QStringList { "Alpha", "Inbox" }));
    view.setScope(BrowseScope::of(BrowseScope::Kind::templates));
    EXPECT_EQ(names(view.listed()), QStringList { "Daily" });
}

// Hidden behind the editor the list leaves its rows as they are while notes are saved, and shows
// what is current once it is shown or asked.
TEST_F(FolderList, AHiddenListCatchesUpWhenShown)
{
    FolderListView view(folderListPortsOf(*rig.state));
    view.setScope(BrowseScope::of(BrowseScope::Kind::recent));
    auto *rows = view.findChild<QListWidget *>("folderListRows");
    ASSERT_TRUE(rows);
    // Setting a scope fills the rows even though the view has not been shown. Only later index
    // changes are held back while it is hidden.
    ASSERT_EQ(rows->count(), 4);

    rig.put("Fresh.md");
    bool done = false;
    rig.state->planning().reindexVault([&] { done = true; });
    ASSERT_TRUE(mirvo::test::waitFor([&] { return done; }));
    // The index already knows five notes here, so a count of four shows that the hidden view did
    // not react.
    EXPECT_EQ(rows->count(), 4) << "no rows are rebuilt out of sight";
    view.show();
    EXPECT_EQ(rows->count(), 5);
    EXPECT_EQ(view.countText(), "5");
    EXPECT_EQ(names(view.listed()).first(), "Fresh");

    // Shown, it follows at once.
    QFile::remove(rig.vault + "/Fresh.md");
    // Without this reset the flag would still be true from the first reindex and the wait would
    // end at once.
    done = false;
    rig.state->planning().reindexVault([&] { done = true; });
    ASSERT_TRUE(mirvo::test::waitFor([&] { return done; }));
    EXPECT_EQ(rows->count(), 4);
}

TEST_F(FolderList, RowsShowTheGermanDateAndTheMenuFitsTheScope)
{
    EXPECT_EQ(FolderListView::formatModified(QDateTime(QDate(2026, 3, 3), QTime(9, 5))), "03.03.2026 09:05");
    FolderListView view(folderListPortsOf(*rig.state));
    view.setScope(BrowseScope::folder(rig.vault + "/Projects"));
    auto *rows = view.findChild<QListWidget *>("folderListRows");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->item(1)->text(), "Weekly planning");
    // The date travels in its own item role beside the text, which holds the bare name used for
    // searching rows.
    EXPECT_EQ(rows->item(1)->data(NoteRowDelegate::kDateRole).toString(), "03.03.2026 09:05");
    EXPECT_EQ(view.menuItems().size(), 5);
    view.setScope(BrowseScope::of(BrowseScope::Kind::trash));
    EXPECT_EQ(view.menuItems().size(), 2);
}

TEST_F(FolderList, ChoosingARowOpensTheNoteAndCloseReturnsToTheEditor)
{
    EditorPane detail(notePanePortsOf(*rig.state));
    EXPECT_EQ(detail.shownContent(), "empty") << "no note is open yet";
    rig.state->navigation().setBrowseScope(BrowseScope::folder(rig.vault + "/Projects"));
    EXPECT_EQ(detail.shownContent(), "list");
    auto *rows = detail.findChild<QListWidget *>("folderListRows");
    // Making a row current is enough to open its note, no click is needed. Row 0 is Alpha because
    // the folder scope sorts by name.
    rows->setCurrentRow(0);
    ASSERT_TRUE(mirvo::test::waitFor([&] { return rig.state->note().openedFile().has_value(); }));
    EXPECT_EQ(rig.state->note().openedFile(), rig.vault + "/Projects/Deep/Alpha.md");
    EXPECT_EQ(detail.shownContent(), "editor");

    rig.state->navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::tasks));
    // A scope with a page of its own replaces the editor even while a note is open.
    EXPECT_EQ(detail.shownContent(), "tasks");
}

TEST_F(FolderList, ATrashedFolderIsOneRowWithAFolderIconThatIsNotOpened)
{
    AppState &state = *rig.state;
    state.archive().trashFile(rig.vault + "/Projects");
    state.archive().trashFile(rig.vault + "/Inbox.md");
    ASSERT_TRUE(mirvo::test::waitFor([&] { return !state.planning().isRunning(); }));
    FolderListView view(folderListPortsOf(state));
    view.setScope(BrowseScope::of(BrowseScope::Kind::trash));
    QStringList listed = names(view.listed());
    // Sorted here so that the check does not depend on the trash's own order. The notes inside the
    // trashed folder must not appear as rows of their own.
    listed.sort();
    EXPECT_EQ(listed, (QStringList { "Inbox", "Projects" }));
    auto *rows = view.findChild<QListWidget *>("folderListRows");
    ASSERT_TRUE(rows);
    const QList<QListWidgetItem *> folders = rows->findItems("Projects", Qt::MatchExactly);
    const QList<QListWidgetItem *> notes = rows->findItems("Inbox", Qt::MatchExactly);
    ASSERT_EQ(folders.size(), 1);
    ASSERT_EQ(notes.size(), 1);
    // The expected symbol goes through a QIcon and the same size of 16 as the row's icon, so that
    // both images are scaled alike and can be compared pixel by pixel.
    const auto drawn = [&](const QString &symbol) {
        return QIcon(ItemIcon::pixmap(symbol, std::nullopt, view.palette(), view.font()))
            .pixmap(16)
            .toImage();
    };
    EXPECT_EQ(folders.first()->icon().pixmap(16).toImage(), drawn("folder"));
    EXPECT_EQ(notes.first()->icon().pixmap(16).toImage(), drawn("doc.text"));

    // Choosing the folder's row opens nothing (a note's row opens on the next turn of the loop).
    rows->setCurrentItem(folders.first());
    // Gives a delayed opening its chance to happen. Without this turn of the loop the next two
    // checks would pass even if the folder were about to be opened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.note().openedFile());
    EXPECT_TRUE(state.note().openTabs().isEmpty());
    // The rows are filled again whenever the index or the selection changes.
    const QList<QListWidgetItem *> noteRows = rows->findItems("Inbox", Qt::MatchExactly);
    // The row is looked up anew because a refill deletes the old items, which would leave the
    // pointers in the earlier list dangling.
    ASSERT_EQ(noteRows.size(), 1);
    rows->setCurrentItem(noteRows.first());
    ASSERT_TRUE(mirvo::test::waitFor([&] { return state.note().openedFile().has_value(); }));
    // A trashed note opens from its place in .trash, not from its former path.
    EXPECT_EQ(state.note().openedFile(), rig.vault + "/.trash/Inbox.md");
}

} // namespace
