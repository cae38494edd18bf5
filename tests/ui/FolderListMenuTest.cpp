/*
 * Right-clicks rows of the trash list inside a shown note pane and checks the menu, the open note
 * and the files on disk. The rig trashes a note, waits until planning has finished, and then
 * builds the pane and selects the trash scope. The first test only reads the menu while another
 * note is open. The parameterised one opens the trashed note, leaves an edit pending, chooses an
 * entry and saves again, so the open note has to follow the file or be closed.
 */
#include "PointerEvents.h"
#include "UiRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QFileInfo>
#include <QListWidget>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The note pane over a vault whose "Inbox.md" lies in the trash, showing the trash list.
struct TrashRig : test::UiRig
{
    // Members are initialised after the UiRig base and before the constructor body, so put() and
    // vault can already be used here.
    QString plan = put("Plan.md", "# Plan\n");
    QString trashed = vault + "/.trash/Inbox.md";
    // Being a member of the derived rig, the pane is destroyed before the base and the state it
    // was built over.
    std::unique_ptr<EditorPane> detail;

    TrashRig()
    {
        put("Inbox.md", "# Inbox\n");
        start();
        state->archive().trashFile(vault + "/Inbox.md");
        // Trashing starts work that goes on after the call. The pane is built once that has ended,
        // so its list starts from a settled index.
        test::waitFor([this] { return !state->planning().isRunning(); });
        detail = std::make_unique<EditorPane>(notePanePortsOf(*state));
        detail->resize(700, 500);
        detail->show();
        (void)QTest::qWaitForWindowExposed(detail.get());
        state->navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::trash));
    }
    QListWidget *rows() { return detail->findChild<QListWidget *>("folderListRows"); }
    // A missing row gives a point outside the viewport instead of a call to first() on an empty
    // list, so the test fails at its own checks.
    QPoint rowCentre(const QString &name)
    {
        const QList<QListWidgetItem *> found = rows()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? QPoint(-1, -1) : rows()->visualItemRect(found.first()).center();
    }
};

TEST(FolderListRightClick, ShowsTheRowsMenuWithoutOpeningTheRow)
{
    TrashRig rig;
    rig.state->note().open(rig.plan);
    // The trash scope is chosen again because opening a note brings the editor forward, and the
    // click needs the list.
    rig.state->navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::trash));
    ASSERT_EQ(rig.detail->shownContent(), "list");

    const QStringList menu = test::rightClick(rig.rows()->viewport(), rig.rowCentre("Inbox"));
    EXPECT_EQ(menu, (QStringList { "Restore", "Delete permanently" }));
    EXPECT_EQ(rig.state->note().openedFile(), rig.plan);
    EXPECT_EQ(rig.detail->shownContent(), "list");
}

// One menu entry and the note that must be open after it was chosen on the row of the open, edited
// note.
struct AfterRow
{
    const char *name;
    const char *entry; // of the row's menu
    const char *opened; // relative to the vault; empty: no note is open
};

class TrashMenuOnTheOpenNote : public ::testing::TestWithParam<AfterRow>
{
};

// A trashed note opened from the list and edited: what the row's menu does to it must not send
// the next save back into the trash.
TEST_P(TrashMenuOnTheOpenNote, LaterSavesNeverRecreateTheTrashedFile)
{
    const AfterRow &p = GetParam();
    TrashRig rig;
    QTest::mouseClick(rig.rows()->viewport(), Qt::LeftButton, Qt::NoModifier, rig.rowCentre("Inbox"));
    // The click opens the note later, from the event loop. Editing before that would not reach the
    // trashed note.
    ASSERT_TRUE(test::waitFor([&] { return rig.state->note().openedFile() == rig.trashed; }));
    // This edit is deliberately left unsaved, so the menu entry meets a note with pending changes.
    rig.state->note().noteEdited("# Inbox\nmore\n");
    rig.state->navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::trash));

    const QStringList menu = test::rightClick(rig.rows()->viewport(), rig.rowCentre("Inbox"),
        [&](QMenu &shown) { test::choose(shown, QString::fromUtf8(p.entry)); });
    ASSERT_TRUE(menu.contains(QString::fromUtf8(p.entry)));
    const QString opened = QString::fromUtf8(p.opened);
    // After "Restore" the open path moves from .trash/Inbox.md to Inbox.md in the vault. After
    // "Delete permanently" no note is open.
    EXPECT_EQ(rig.state->note().openedFile(),
        opened.isEmpty() ? std::nullopt : std::optional<QString>(rig.vault + u'/' + opened));
    rig.state->note().noteEdited("# Inbox\nmore\nand more\n");
    // Saving reports success in both cases, even when the deletion has left no note to write.
    EXPECT_TRUE(rig.state->note().saveNow());
    EXPECT_FALSE(QFileInfo::exists(rig.trashed));
    if (!opened.isEmpty()) {
        EXPECT_EQ(test::readFile(rig.vault + u'/' + opened), "# Inbox\nmore\nand more\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, TrashMenuOnTheOpenNote,
    ::testing::Values(AfterRow { "restore", "Restore", "Inbox.md" },
        AfterRow { "deletePermanently", "Delete permanently", "" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
