#include "PointerEvents.h"
#include "SidebarRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/sidebar/SidebarPrompts.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using S = SidebarSelection;
using test::PointerRig;

// Chooses the row with a left click, as the user does.
void choose(PointerRig &rig, const QModelIndex &row)
{
    QTest::mouseClick(rig.viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(rig.list().visualRect(row).left() + 30, rig.centre(row).y()));
}

// Runs the item menu's action of the row, the prompt it opens answered with `answer`.
void menuAction(PointerRig &rig, const QModelIndex &row, const char *action, const QString &answer)
{
    rig.pane->prompts().setAsk([answer](const SidebarPrompts::Question &) { return answer; });
    auto menu = rig.pane->treeControls().menuFor(row);
    ASSERT_TRUE(menu);
    QAction *a = menu->findChild<QAction *>(QString::fromUtf8(action));
    ASSERT_TRUE(a);
    a->trigger();
}

struct MoveRow
{
    const char *name;
    const char *shown; // the folder chosen in the sidebar
    const char *moved; // the folder dragged, or renamed to `to`
    const char *to; // a folder it is dropped on, or the new name
    bool rename;
    const char *after; // where the shown folder is afterwards
};

class FolderListAfterAMove : public ::testing::TestWithParam<MoveRow>
{
};

// The list shows the folder at its new place, with its notes, and not an empty list of a path
// that is gone.
TEST_P(FolderListAfterAMove, FollowsTheShownFolder)
{
    const MoveRow &p = GetParam();
    PointerRig rig;
    FolderListView *list = rig.notes().findChild<FolderListView *>();
    ASSERT_TRUE(list);
    rig.list().expandAll();
    choose(rig, rig.row(QString::fromUtf8(p.shown)));
    ASSERT_EQ(rig.notes().shownContent(), "list");
    ASSERT_EQ(list->countText(), "1");

    if (p.rename) {
        menuAction(rig, rig.row(QString::fromUtf8(p.moved)), "rename", QString::fromUtf8(p.to));
    } else {
        rig.list().expandAll();
        ASSERT_TRUE(rig.drag(rig.row(QString::fromUtf8(p.moved)), rig.row(QString::fromUtf8(p.to))));
    }
    ASSERT_TRUE(test::waitFor([&] { return !rig.state->planning().isRunning(); }));
    const QString after = rig.vault + u'/' + QString::fromUtf8(p.after);
    ASSERT_TRUE(QFileInfo(after).isDir());
    EXPECT_EQ(rig.state->navigation().browseScope(), BrowseScope::folder(after));
    EXPECT_EQ(rig.notes().shownContent(), "list");
    EXPECT_EQ(list->countText(), "1");
    EXPECT_FALSE(list->showsEmptyState());
    EXPECT_EQ(rig.list().highlighted(), S::folder(after));
}

INSTANTIATE_TEST_SUITE_P(Rows, FolderListAfterAMove,
    ::testing::Values(
        MoveRow { "folderDropped", "Archiviert", "Archiviert", "Projekte", false, "Projekte/Archiviert" },
        MoveRow {
            "parentDropped", "Projekte/Alt", "Projekte", "Archiviert", false, "Archiviert/Projekte/Alt" },
        MoveRow { "parentRenamed", "Projekte/Alt", "Projekte", "Aktiv", true, "Aktiv/Alt" }),
    [](const auto &row) { return std::string(row.param.name); });

struct OpenedRow
{
    const char *name;
    const char *action; // of the menu of the folder "Projekte/Alt", or "": the open note dragged
    const char *shows; // the new item that the list opened its folders for
};

class FoldersOpenedForANewItem : public ::testing::TestWithParam<OpenedRow>
{
};

TEST_P(FoldersOpenedForANewItem, StayOpenAfterTheNextRebuild)
{
    const OpenedRow &p = GetParam();
    PointerRig rig;
    const QString action = QString::fromUtf8(p.action);
    if (action.isEmpty()) {
        rig.state->note().open(rig.vault + "/Inbox.md");
        ASSERT_FALSE(rig.list().isExpanded(rig.row("Projekte")));
        ASSERT_TRUE(rig.drag(rig.row("Inbox.md"), rig.row("Projekte")));
    } else {
        menuAction(rig, rig.row("Projekte/Alt"), p.action, QStringLiteral("Neu"));
    }
    const QString shows = rig.vault + u'/' + QString::fromUtf8(p.shows);
    ASSERT_TRUE(QFileInfo::exists(shows));
    const auto visible = [&] {
        const QModelIndex row = rig.row(QString::fromUtf8(p.shows));
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent())
            if (!rig.list().isExpanded(up))
                return false;
        return row.isValid();
    };
    ASSERT_TRUE(visible()) << "the new item is shown";
    // With another row chosen, a later change of the tree (the watcher, a file operation) keeps
    // them open as if the user had opened them.
    choose(rig, rig.row("Archiviert"));
    ASSERT_EQ(rig.list().highlighted(), S::folder(rig.vault + "/Archiviert"));
    rig.state->reloadTree();
    EXPECT_TRUE(visible());
}

INSTANTIATE_TEST_SUITE_P(Rows, FoldersOpenedForANewItem,
    ::testing::Values(OpenedRow { "newNoteHere", "newNoteHere", "Projekte/Alt/Neu.md" },
        OpenedRow { "newSubfolder", "newSubfolder", "Projekte/Alt/Neu" },
        OpenedRow { "openNoteDragged", "", "Projekte/Inbox.md" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
