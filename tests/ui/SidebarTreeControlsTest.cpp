/*
 * Drives a file tree pane over a small test vault and checks what its drops, drag hover, context
 * menus and new-note button change on disk and in the app state. Each test builds a PaneRig, which
 * writes the notes, and then calls open(), which starts the state and puts the pane on its ports;
 * rows, menus and drops can be asked for after that. Menus are never popped up: a test fetches one
 * for a row and triggers its actions. Questions to the user go to a callback that records them and
 * returns a prepared answer, so no dialog blocks a run.
 */
#include "SidebarRig.h"

#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/sidebar/MoveToken.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/NewItemBar.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarPrompts.h"
#include "ui/sidebar/SidebarTreeControls.h"

#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// As a member of the derived struct, the pane is destroyed before the state in the base, whose
// ports it uses.
struct PaneRig : test::UiRig
{
    // Null until open() has run; list(), drop() and the row helpers dereference it without a
    // check.
    std::unique_ptr<FileTreePane> pane;
    // The questions in the order they came, so a test can check the wording and the prefilled
    // text.
    QList<SidebarPrompts::Question> asked;
    // Returned for every question until a test changes it. While unset, the pane gets nullopt, as
    // if nothing had been entered.
    std::optional<QString> answer;

    // The notes are on disk before open() builds the tree. "Elsewhere" lies in the same home but
    // beside the vault, which gives the drop test a real file that must not be moved.
    PaneRig()
    {
        put("Projekte/Plan.md", "# Plan\n");
        put("Projekte/Alt/Old.md", "# Old\n");
        put("Inbox.md", "# Inbox\n");
        home.write("Elsewhere/secret.md", "# secret\n");
    }
    // start() has to come first because the ports are made from *state. The ask callback captures
    // this rig, so it must be set before a test clicks anything that asks for a name.
    FileTreePane &open(const Config &c)
    {
        start(c);
        pane = std::make_unique<FileTreePane>(sidebarPortsOf(*state));
        pane->prompts().setAsk([this](const SidebarPrompts::Question &q) {
            asked << q;
            return answer;
        });
        return *pane;
    }
    FileTreePane &open() { return open(config()); }
    SidebarList &list() { return pane->list(); }
    // Looks the row up anew on each call. A QModelIndex should not be kept across changes to the
    // model, so tests call this again after a move or an expansion.
    QModelIndex folderRow(const QString &rel)
    {
        return list().rowFor(SidebarSelection::folder(vault + u'/' + rel));
    }
    QModelIndex fileRow(const QString &rel)
    {
        return list().rowFor(SidebarSelection::file(vault + u'/' + rel));
    }
    QModelIndex vaultRow(int index = 0) { return test::PointerRig::vaultRowOf(list(), index); }
    // Skips the drag events and hands the text straight to the drop handler; the result says
    // whether the drop was taken.
    bool drop(const QModelIndex &row, const QString &text)
    {
        QMimeData data;
        data.setText(text);
        return pane->treeControls().dropOn(row, data);
    }
};

// Separators become a dash, so one list comparison checks the order and the grouping of a menu as
// well as its titles.
QStringList titles(const QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// The steps build on each other: Inbox.md moves into Projekte and Plan.md up to the root, and the
// later drops use these new places.
TEST(SidebarTreeControls, DropsMoveItemsOfTheVaultsOnly)
{
    PaneRig rig;
    rig.open();
    ASSERT_TRUE(rig.folderRow("Projekte").isValid());

    EXPECT_TRUE(rig.drop(rig.folderRow("Projekte"), MoveToken::encode(rig.vault + "/Inbox.md")));
    EXPECT_TRUE(QFileInfo::exists(rig.vault + "/Projekte/Inbox.md"));

    // On the vault's header: into its root.
    EXPECT_TRUE(rig.drop(rig.vaultRow(), MoveToken::encode(rig.vault + "/Projekte/Plan.md")));
    EXPECT_TRUE(QFileInfo::exists(rig.vault + "/Plan.md"));

    // A path from outside the vaults, other text, and a note row are all refused.
    const QString secret = rig.home.filePath("Elsewhere/secret.md");
    // The token is well formed, so it is the path outside the vaults that gets this drop refused.
    EXPECT_FALSE(rig.drop(rig.folderRow("Projekte"), MoveToken::encode(secret)));
    // The return value alone would not show that the file stayed where it was.
    EXPECT_TRUE(QFileInfo::exists(secret));
    // Here the path is a real note of the vault, but the text was not made by MoveToken::encode,
    // so a valid path is not enough.
    EXPECT_FALSE(
        rig.drop(rig.folderRow("Projekte"), QStringLiteral("quorvel-task\x01") + rig.vault + "/Plan.md"));
    EXPECT_FALSE(rig.drop(rig.fileRow("Plan.md"), MoveToken::encode(rig.vault + "/Projekte/Inbox.md")));
    EXPECT_TRUE(QFileInfo::exists(rig.vault + "/Projekte/Inbox.md"));
}

// Sends drag events by hand: entering a folder must mark it at once and expand it later, and
// moving on to a note must take the mark away.
TEST(SidebarTreeControls, DragOverAFolderLightsItAndOpensItAfterAMoment)
{
    PaneRig rig;
    FileTreePane &pane = rig.open();
    pane.resize(320, 700);
    pane.show();
    // The row rectangles used below need a laid-out, visible window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    const QModelIndex folder = rig.folderRow("Projekte");
    ASSERT_TRUE(folder.isValid());
    // The folder must start closed, otherwise the wait for its expansion would prove nothing.
    ASSERT_FALSE(rig.list().isExpanded(folder));
    QWidget *viewport = rig.list().viewport();
    QMimeData data;
    data.setText(QStringLiteral("text from another program"));

    const QPoint overFolder = rig.list().visualRect(folder).center();
    QDragEnterEvent enter(overFolder, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Item views receive drag events on their viewport, and the positions from visualRect() are in
    // its coordinates.
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "any text hovers a folder; only the drop looks at it";
    EXPECT_EQ(pane.treeControls().dropTarget(), rig.vault + "/Projekte");
    EXPECT_TRUE(folder.data(Qt::BackgroundRole).value<QBrush>().color().alpha() > 0);
    // The expansion comes with a delay, so this runs the wait for up to 3000 ms and fetches the
    // row afresh on each check.
    ASSERT_TRUE(test::waitFor([&] { return rig.list().isExpanded(rig.folderRow("Projekte")); }, 3000));

    // Fetched after the expansion, since the opened folder may have pushed the note's row down.
    const QModelIndex note = rig.fileRow("Inbox.md");
    QDragMoveEvent overNote(
        rig.list().visualRect(note).center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &overNote);
    EXPECT_FALSE(overNote.isAccepted()) << "a note row takes no drop";
    EXPECT_EQ(pane.treeControls().dropTarget(), std::nullopt);
    // Clearing the target must also clear the highlight, leaving no brush at all rather than a
    // transparent colour.
    EXPECT_EQ(rig.folderRow("Projekte").data(Qt::BackgroundRole).value<QBrush>().style(), Qt::NoBrush);
}

TEST(SidebarTreeControls, MenusPerKind)
{
    PaneRig rig;
    rig.open();
    auto folder = rig.pane->treeControls().menuFor(rig.folderRow("Projekte"));
    ASSERT_TRUE(folder);
    // Compares the whole list, so an added, missing or moved entry fails here.
    EXPECT_EQ(titles(*folder),
        (QStringList { "New note here", "New subfolder", "—", "Rename…", "Show in file manager",
            "Copy relative path", "—", "Change icon…", "Change color", "—", "Tasks in lists", "—", "Archive",
            "Move to Trash" }));
    auto note = rig.pane->treeControls().menuFor(rig.fileRow("Inbox.md"));
    ASSERT_TRUE(note);
    const QStringList noteTitles = titles(*note);
    EXPECT_EQ(noteTitles.at(3), QStringLiteral("Duplicate"));
    // Found by its title, because the position of the entry is not what this test is about.
    const QAction *toggle = note->actions().at(noteTitles.indexOf("Show tasks in lists"));
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->isChecked());

    auto vaultMenu = rig.pane->treeControls().menuFor(rig.vaultRow());
    ASSERT_TRUE(vaultMenu);
    EXPECT_FALSE(titles(*vaultMenu).contains("Remove vault")) << "a single vault cannot be removed";
    EXPECT_EQ(rig.vaultRow().data(Qt::ToolTipRole).toString(), QStringLiteral("Privat"));
}

TEST(SidebarTreeControls, ColourAndIconFromTheItemMenu)
{
    PaneRig rig;
    rig.open();
    const QString folder = rig.vault + "/Projekte";
    // Stands in for the icon picker and answers at once. The folder has no icon of its own yet, so
    // the current value handed over must be nullopt.
    rig.pane->treeControls().setPickIcon([](const std::optional<QString> &current,
                                             std::function<void(const std::optional<QString> &)> onPick) {
        EXPECT_EQ(current, std::nullopt);
        onPick(QStringLiteral("star"));
    });
    auto menu = rig.pane->treeControls().menuFor(rig.folderRow("Projekte"));
    menu->findChild<QAction *>("icon")->trigger();
    EXPECT_EQ(rig.state->itemIcons().customIconName(folder), QStringLiteral("star"));

    menu = rig.pane->treeControls().menuFor(rig.folderRow("Projekte"));
    // The colours sit in a submenu, which is reached through the action that carries it.
    QMenu *colours = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Change color"))
            colours = a->menu();
    ASSERT_NE(colours, nullptr);
    colours->actions().at(1)->trigger(); // Red
    EXPECT_TRUE(rig.state->itemIcons().colorHex(folder).has_value());
    colours->actions().last()->trigger(); // Default color
    // Choosing the default removes the stored colour, so the lookup gives nullopt and not some
    // default hex value.
    EXPECT_EQ(rig.state->itemIcons().colorHex(folder), std::nullopt);
}

TEST(SidebarPrompts, NewNoteGoesIntoTheChosenFolder)
{
    PaneRig rig;
    rig.open();
    // The browse scope decides the target folder; the tooltip, the question's message and the
    // place of the new file must all follow it.
    rig.state->navigation().setBrowseScope(BrowseScope::folder(rig.vault + "/Projekte"));
    EXPECT_EQ(rig.pane->newItemBar().newNoteButton().toolTip(), QStringLiteral("New note in Projekte"));
    // Blanks and tabs around the name are trimmed: "  Idee\t" becomes Idee.md.
    rig.answer = QStringLiteral("  Idee\t");
    rig.pane->newItemBar().newNoteButton().click();
    ASSERT_EQ(rig.asked.size(), 1);
    EXPECT_EQ(rig.asked.first().message, QStringLiteral("Will be created in: Projekte"));
    EXPECT_TRUE(QFileInfo::exists(rig.vault + "/Projekte/Idee.md"));

    // Blank names create nothing.
    rig.answer = QStringLiteral("   ");
    rig.pane->newItemBar().newNoteButton().click();
    // A name of three blanks trims to nothing, which without a check would end up as a file called
    // ".md".
    EXPECT_FALSE(QFileInfo::exists(rig.vault + "/Projekte/.md"));
}

TEST(SidebarPrompts, RenameFromTheMenuStartsWithTheName)
{
    PaneRig rig;
    rig.open();
    rig.answer = QStringLiteral("Eingang");
    auto menu = rig.pane->treeControls().menuFor(rig.fileRow("Inbox.md"));
    menu->findChild<QAction *>("rename")->trigger();
    ASSERT_EQ(rig.asked.size(), 1);
    // The prefilled text leaves out the extension, and the answer gets it back: "Inbox" is
    // offered, "Eingang" becomes Eingang.md.
    EXPECT_EQ(rig.asked.first().text, QStringLiteral("Inbox"));
    EXPECT_TRUE(QFileInfo::exists(rig.vault + "/Eingang.md"));
}

TEST(SidebarPrompts, VaultMenuRenamesAndRemoves)
{
    PaneRig rig;
    const QString second = rig.home.filePath("Zweit");
    QDir().mkpath(second);
    Config c = rig.config();
    // The second vault has to be in the config before open(), which starts the state from it; it
    // then has index 1 in the list and in the tree.
    c.vaults->append(VaultConfig { QStringLiteral("A1B2C3D4-0000-0000-0000-000000000002"), second,
        QStringLiteral("Zweit"), false, std::nullopt, std::nullopt });
    rig.open(c);
    ASSERT_EQ(rig.state->vaults().list().size(), 2);
    rig.answer = QStringLiteral("Arbeit");
    auto menu = rig.pane->treeControls().menuFor(rig.vaultRow(1));
    EXPECT_TRUE(titles(*menu).contains("Remove vault"));
    menu->findChild<QAction *>("renameVault")->trigger();
    EXPECT_EQ(rig.asked.last().text, QStringLiteral("Zweit"));
    // Renaming changes the vault's name in the list. Its folder keeps the name Zweit, as the last
    // check of this test shows.
    EXPECT_EQ(rig.state->vaults().list().at(1).name, QStringLiteral("Arbeit"));
    rig.pane->treeControls().setPickIcon(
        [](const std::optional<QString> &, std::function<void(const std::optional<QString> &)> onPick) {
            onPick(QStringLiteral("🚀"));
        });
    // Each step asks for a new menu, so it works on the vault as the step before left it.
    menu = rig.pane->treeControls().menuFor(rig.vaultRow(1));
    menu->findChild<QAction *>("icon")->trigger();
    EXPECT_EQ(rig.state->vaults().list().at(1).icon, QStringLiteral("🚀"));
    menu = rig.pane->treeControls().menuFor(rig.vaultRow(1));
    menu->findChild<QAction *>("removeVault")->trigger();
    EXPECT_EQ(rig.state->vaults().list().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(second)) << "the folder on disk stays";
}

} // namespace
} // namespace mirvo
