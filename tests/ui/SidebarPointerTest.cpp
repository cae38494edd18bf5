#include "PointerEvents.h"
#include "SidebarRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/sidebar/MoveToken.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarTreeControls.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using S = SidebarSelection;
using test::PointerRig;

struct DragRow
{
    const char *name;
    const char *dragged; // relative to the vault
    const char *target; // a folder relative to the vault, or "" for the vault's header
    const char *arrives; // where the item is afterwards
};

class SidebarDrag : public ::testing::TestWithParam<DragRow>
{
};

// A drag that starts in the list always enters over the dragged item's own row, which takes no
// drop. The list must still take the drag there, or Qt sends it neither the moves over the folder
// nor the drop.
TEST_P(SidebarDrag, AnItemDraggedFromItsOwnRowMovesWhereItIsDropped)
{
    const DragRow &p = GetParam();
    PointerRig rig;
    rig.list().expandAll();
    const QModelIndex source = rig.row(QString::fromUtf8(p.dragged));
    ASSERT_TRUE(source.isValid());
    const QString target = QString::fromUtf8(p.target);
    const QModelIndex destination = target.isEmpty() ? rig.vaultRow() : rig.row(target);
    ASSERT_TRUE(destination.isValid());
    QMimeData data;
    data.setText(MoveToken::encode(rig.vault + u'/' + QString::fromUtf8(p.dragged)));

    QDragEnterEvent enter(rig.centre(source), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the list takes an item of its own wherever the drag enters";
    // Qt follows an accepted enter with a move at the same place; the item's own row takes nothing.
    QDragMoveEvent overSource(rig.centre(source), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &overSource);
    EXPECT_FALSE(overSource.isAccepted());
    EXPECT_EQ(rig.pane->treeControls().dropTarget(), std::nullopt);

    QDragMoveEvent over(rig.centre(destination), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    QDropEvent drop(rig.centre(destination), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(QFileInfo::exists(rig.vault + u'/' + QString::fromUtf8(p.arrives)));
    EXPECT_FALSE(QFileInfo::exists(rig.vault + u'/' + QString::fromUtf8(p.dragged)));
}

INSTANTIATE_TEST_SUITE_P(Rows, SidebarDrag,
    ::testing::Values(DragRow { "noteOntoFolder", "Inbox.md", "Projekte", "Projekte/Inbox.md" },
        DragRow { "nestedNoteOntoVault", "Projekte/Plan.md", "", "Plan.md" },
        DragRow { "deepNoteOntoOtherFolder", "Projekte/Alt/Old.md", "Archiviert", "Archiviert/Old.md" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SidebarDragText, TextOfAnotherProgramIsTakenOnlyOverAFolder)
{
    PointerRig rig;
    QMimeData data;
    data.setText(QStringLiteral("text from another program"));
    QDragEnterEvent overNote(
        rig.centre(rig.row("Inbox.md")), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &overNote);
    EXPECT_FALSE(overNote.isAccepted());
}

struct ClickRow
{
    const char *name;
    const char *clicked; // relative to the vault, or "" for the vault's header
    const char *firstMenuEntry;
};

class SidebarRightClick : public ::testing::TestWithParam<ClickRow>
{
};

// A right-click is for the row's menu: it neither opens the row nor replaces the open note.
TEST_P(SidebarRightClick, OpensTheMenuAndLeavesTheOpenNote)
{
    const ClickRow &p = GetParam();
    PointerRig rig;
    const QString open = rig.vault + "/Projekte/Plan.md";
    rig.state->note().open(open);
    const auto scope = rig.state->navigation().browseScope();
    const QString clicked = QString::fromUtf8(p.clicked);
    const QModelIndex row = clicked.isEmpty() ? rig.vaultRow() : rig.row(clicked);
    ASSERT_TRUE(row.isValid());
    // On the name, away from the grip at the right.
    const QPoint at(rig.list().visualRect(row).left() + 30, rig.centre(row).y());

    const QStringList menu = test::rightClick(rig.viewport(), at);
    ASSERT_FALSE(menu.isEmpty()) << "no menu showed";
    EXPECT_EQ(menu.first(), QString::fromUtf8(p.firstMenuEntry));
    EXPECT_EQ(rig.state->note().openedFile(), open);
    EXPECT_EQ(rig.state->navigation().browseScope(), scope);
    EXPECT_EQ(rig.list().highlighted(), S::file(open));

    // A left click still chooses the row.
    QTest::mouseClick(rig.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (!clicked.isEmpty()) {
        EXPECT_NE(rig.list().highlighted(), S::file(open));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SidebarRightClick,
    ::testing::Values(ClickRow { "folder", "Archiviert", "New note here" },
        ClickRow { "otherNote", "Inbox.md", "Rename…" }, ClickRow { "vaultHeader", "", "New note" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
