/*
 * Checks that the sidebar's model reads folders lazily and answers changes with the smallest
 * update, so that the view keeps its opened folders, highlight and scroll position. The rig writes
 * a vault, starts the state and shows a real list over it; the tests change files or state and
 * compare rows and model signals. Changes of content go through a planning refresh that must have
 * finished, changes of the folder tree through a reload.
 */
#include "UiRig.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarModel.h"

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using S = SidebarSelection;

// A shown sidebar over a vault with a folder in a folder, a few notes at the top (enough to
// scroll a short list) and one tag.
struct ModelRig : test::UiRig
{
    // Owned here and not in the base, so the list is gone before the state that its ports refer
    // to.
    std::unique_ptr<SidebarList> list;

    ModelRig()
    {
        put("Projekte/Plan.md", "# Plan\n");
        put("Projekte/Alt/Old.md", "# Old\n");
        put("Inbox.md", "# Inbox\n#alpha\n");
        // Zero padding gives "Zettel 00.md" to "Zettel 11.md", so sorting by name also sorts by
        // number.
        for (int i = 0; i < 12; ++i)
            put(QStringLiteral("Zettel %1.md").arg(i, 2, 10, QChar(u'0')));
        start();
        list = std::make_unique<SidebarList>(sidebarPortsOf(*state));
        list->resize(320, 300);
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
    }
    SidebarModel &model() { return list->sidebarModel(); }
    QModelIndex folder(const QString &rel) { return list->rowFor(S::folder(vault + u'/' + rel)); }
    QModelIndex note(const QString &rel) { return list->rowFor(S::file(vault + u'/' + rel)); }
    // Counts only the rows the model has loaded: a folder not opened yet gives an empty list even
    // when it has files on disk.
    QStringList names(const QModelIndex &parent)
    {
        QStringList out;
        for (int r = 0; r < model().rowCount(parent); ++r)
            out << model().index(r, 0, parent).data().toString();
        return out;
    }
    // Found by position: the second child of the fifth top-level row. A change in the order of the
    // groups has to be followed here.
    QModelIndex hashtags() { return model().index(1, 0, model().index(4, 0)); }
    void reindex()
    {
        state->refreshPlanning();
        // The refresh runs on after the call returns; without the wait a test would look at the
        // rows before the results are in.
        ASSERT_TRUE(test::waitFor([&] { return !state->planning().isRunning(); }));
    }
};

// Before it opens, the folder says that it has children and more to fetch but counts no rows,
// which lets the view offer to expand it without reading the disk.
TEST(SidebarModel, AFoldersListingIsReadWhenItOpens)
{
    ModelRig rig;
    const QModelIndex projekte = rig.folder("Projekte");
    ASSERT_TRUE(projekte.isValid());
    EXPECT_TRUE(rig.model().hasChildren(projekte));
    EXPECT_TRUE(rig.model().canFetchMore(projekte));
    EXPECT_EQ(rig.model().rowCount(projekte), 0);
    // Written after the list was made: a listing read at start would not have it.
    rig.put("Projekte/Later.md");
    rig.list->expand(projekte);
    EXPECT_EQ(rig.names(projekte), (QStringList { "Alt", "Later.md", "Plan.md" }));
    // Opening reads one level only: the folder inside is listed but its own content is still
    // unread.
    EXPECT_EQ(rig.model().rowCount(rig.folder("Projekte/Alt")), 0);
}

struct ChangeRow
{
    const char *name;
    std::function<void(ModelRig &)> change;
    // With "" the test expects a row inserted under the tag group and the group's own title
    // changed.
    const char *changedRow; // the item whose row alone shows the change, or "" for the tag group
    bool addsTagRow;
};

class OneRowChanges : public ::testing::TestWithParam<ChangeRow>
{
};

// An emoji, a tag or a colour changes its own row: the rest stays as it was, opened, highlighted
// and scrolled as the user left it.
TEST_P(OneRowChanges, TouchOnlyTheirRow)
{
    const ChangeRow &p = GetParam();
    ModelRig rig;
    rig.list->expand(rig.folder("Projekte"));
    rig.list->expand(rig.hashtags());
    rig.state->note().open(rig.vault + "/Zettel 05.md");
    ASSERT_EQ(rig.list->highlighted(), S::file(rig.vault + "/Zettel 05.md"));
    rig.list->verticalScrollBar()->setValue(3);
    // Read back because the scroll bar limits the value to its range. Zero would mean that the
    // list does not scroll, and the comparison at the end would prove nothing.
    const int scrolled = rig.list->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    // The spies start after the folders are opened and the note is shown, since that setup may
    // insert rows itself.
    QSignalSpy removed(&rig.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rig.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&rig.model(), &QAbstractItemModel::modelReset);
    QSignalSpy layout(&rig.model(), &QAbstractItemModel::layoutChanged);
    QStringList touched;
    QObject::connect(&rig.model(), &QAbstractItemModel::dataChanged, rig.list.get(),
        [&](const QModelIndex &from, const QModelIndex &to) {
            // A signal may cover a range of rows, so each row in it is noted by its title. An
            // update that is too wide then shows up as extra names.
            for (int r = from.row(); r <= to.row(); ++r)
                touched << from.siblingAtRow(r).siblingAtColumn(0).data().toString();
        });
    p.change(rig);

    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(layout.count(), 0);
    if (p.addsTagRow) {
        ASSERT_EQ(inserted.count(), 1);
        // The first argument of rowsInserted is the parent, so this proves that the new row went
        // into the tag group and nowhere else.
        EXPECT_EQ(inserted.first().at(0).value<QModelIndex>(), rig.hashtags());
        EXPECT_EQ(rig.names(rig.hashtags()), (QStringList { "#alpha", "#neu" }));
        // The title carries the number of tags, so one more tag changes the group's row as well.
        EXPECT_EQ(touched, QStringList { "Hashtags (2)" });
    } else {
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_EQ(touched, QStringList { QString::fromUtf8(p.changedRow) });
    }
    EXPECT_TRUE(rig.list->isExpanded(rig.folder("Projekte")));
    EXPECT_TRUE(rig.list->isExpanded(rig.hashtags()));
    EXPECT_EQ(rig.list->highlighted(), S::file(rig.vault + "/Zettel 05.md"));
    EXPECT_EQ(rig.list->verticalScrollBar()->value(), scrolled);
}

// The emoji and tag rows rewrite a note and need the reindex to be noticed. The colour is set in
// the state and must reach the row within the call, as nothing waits for it.
INSTANTIATE_TEST_SUITE_P(Changes, OneRowChanges,
    ::testing::Values(ChangeRow { "emoji",
                          [](ModelRig &rig) {
                              rig.put("Projekte/Plan.md", "---\nemoji: 🌱\n---\n# Plan\n");
                              rig.reindex();
                              // The emoji changes how the row looks, but its identity is still the
                              // note's path.
                              EXPECT_EQ(
                                  rig.note("Projekte/Plan.md").data(SidebarModel::kIdentityRole).toString(),
                                  rig.vault + "/Projekte/Plan.md");
                          },
                          "Plan.md", false },
        ChangeRow { "newTag",
            [](ModelRig &rig) {
                rig.put("Inbox.md", "# Inbox\n#alpha #neu\n");
                rig.reindex();
            },
            "", true },
        ChangeRow { "colour",
            [](ModelRig &rig) {
                rig.state->itemIcons().setColor(QStringLiteral("#FF3B30"), rig.vault + "/Inbox.md");
            },
            "Inbox.md", false }),
    [](const auto &row) { return std::string(row.param.name); });

struct DiskRow
{
    const char *name;
    std::function<void(ModelRig &)> change;
    QStringList shown; // the rows of "Projekte" afterwards
};

class DiskChanges : public ::testing::TestWithParam<DiskRow>
{
};

// A note added, removed or renamed in a shown folder shows up there when the tree is said to have
// changed; the rows around it stay (with their opened folders).
TEST_P(DiskChanges, ShowUpInTheirFolder)
{
    const DiskRow &p = GetParam();
    ModelRig rig;
    rig.list->expand(rig.folder("Projekte"));
    rig.list->expand(rig.folder("Projekte/Alt"));
    // A persistent index follows its row when others come or go around it and turns invalid when
    // the row is removed. Still valid at the end, it shows that the folder's row was kept and not
    // taken out and made again.
    const QPersistentModelIndex alt(rig.folder("Projekte/Alt"));
    QSignalSpy reset(&rig.model(), &QAbstractItemModel::modelReset);
    p.change(rig);
    // The checks follow at once, so the reload has to update the rows before it returns.
    rig.state->reloadTree();
    EXPECT_EQ(rig.names(rig.folder("Projekte")), p.shown);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_TRUE(alt.isValid());
    EXPECT_TRUE(rig.list->isExpanded(alt));
    EXPECT_EQ(rig.names(alt), QStringList { "Old.md" });
}

// Folders come before notes and notes sort by name, so the added "Neu.md" lands between "Alt" and
// "Plan.md".
INSTANTIATE_TEST_SUITE_P(Changes, DiskChanges,
    ::testing::Values(DiskRow { "added", [](ModelRig &rig) { rig.put("Projekte/Neu.md"); },
                          { "Alt", "Neu.md", "Plan.md" } },
        DiskRow {
            "removed", [](ModelRig &rig) { QFile::remove(rig.vault + "/Projekte/Plan.md"); }, { "Alt" } },
        DiskRow { "renamed",
            [](ModelRig &rig) {
                QFile::rename(rig.vault + "/Projekte/Plan.md", rig.vault + "/Projekte/Aplan.md");
            },
            { "Alt", "Aplan.md" } }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
