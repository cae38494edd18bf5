#include "PointerEvents.h"
#include "UiRig.h"

#include "core/appstate/FileOperations.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/shell/PanePorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;

namespace {

// Three notes open in tabs in a bar wide enough for all of them; C is the open note.
class NoteTabBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = rig.put("A.md", "alpha\n");
        b = rig.put("Sub/B.md", "beta\n");
        c = rig.put("C.md", "gamma\n");
        rig.start();
        note().open(a);
        note().open(b);
        note().open(c);
        bar = std::make_unique<NoteTabBar>(notePanePortsOf(*rig.state));
        bar->resize(700, 40);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }

    OpenNote &note() { return rig.state->note(); }
    QStringList titles() const
    {
        QStringList out;
        for (const QString &tab : rig.state->note().openTabs())
            out.append(NoteTabBar::title(tab));
        return out;
    }
    void click(const QString &file, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(bar.get(), button, Qt::NoModifier, bar->tabRect(file).center());
    }

    mirvo::test::UiRig rig;
    std::unique_ptr<NoteTabBar> bar;
    QString a, b, c;
};

TEST_F(NoteTabBarTest, AClickOpensTheNoteAndMarksItsTab)
{
    EXPECT_EQ(titles(), QStringList({ "A", "B", "C" }));
    EXPECT_TRUE(bar->isActive(c));
    EXPECT_EQ(bar->plan().width, 168);
    click(a);
    EXPECT_EQ(note().openedFile(), a);
    EXPECT_TRUE(bar->isActive(a));
    EXPECT_FALSE(bar->isActive(c));
    EXPECT_EQ(bar->toolTipFor(b), "Sub/B.md");
}

TEST_F(NoteTabBarTest, TheCloseButtonShowsOnTheActiveTabAndUnderThePointer)
{
    EXPECT_TRUE(bar->closeButtonShown(c));
    EXPECT_FALSE(bar->closeButtonShown(a));
    QTest::mouseMove(bar.get(), bar->tabRect(a).center());
    ASSERT_TRUE(mirvo::test::waitFor([&] { return bar->hovered() == a; }));
    EXPECT_TRUE(bar->closeButtonShown(a));
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, bar->closeRect(a).center());
    EXPECT_EQ(titles(), QStringList({ "B", "C" }));
    EXPECT_EQ(note().openedFile(), c);
}

TEST_F(NoteTabBarTest, AMiddleClickClosesTheTabEvenOverTheHiddenCloseButton)
{
    const QPoint overHiddenClose = bar->closeRect(a).center();
    QTest::mouseClick(bar.get(), Qt::MiddleButton, Qt::NoModifier, overHiddenClose);
    EXPECT_EQ(titles(), QStringList({ "B", "C" }));
    // Closing the open note's tab opens the one now in its place.
    click(c, Qt::MiddleButton);
    EXPECT_EQ(titles(), QStringList({ "B" }));
    EXPECT_EQ(note().openedFile(), b);
}

struct MenuCase
{
    const char *name;
    const char *entry;
    const char *tabs;
    const char *opened;
};

class NoteTabMenuTest : public NoteTabBarTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(NoteTabMenuTest, TheContextMenuOfTheFirstTabCloses)
{
    const MenuCase &row = GetParam();
    const QStringList shown = mirvo::test::rightClick(bar.get(), bar->tabRect(a).center(), [&](QMenu &menu) {
        for (QAction *entry : menu.actions()) {
            if (entry->text() == QString::fromUtf8(row.entry))
                entry->trigger();
        }
    });
    EXPECT_EQ(shown, QStringList({ "Close", "Close others", "Close all" }));
    EXPECT_EQ(titles().join(u' '), QString::fromUtf8(row.tabs));
    const auto opened = note().openedFile();
    EXPECT_EQ(opened ? NoteTabBar::title(*opened) : QString(), QString::fromUtf8(row.opened));
}

INSTANTIATE_TEST_SUITE_P(Entries, NoteTabMenuTest,
    ::testing::Values(MenuCase { "Close", "Close", "B C", "C" },
        MenuCase { "CloseOthers", "Close others", "A", "A" }, MenuCase { "CloseAll", "Close all", "", "" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(NoteTabBarTest, DraggingATabMovesItInTheTabOrder)
{
    const QPoint from = bar->tabRect(a).center();
    QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(bar->tabRect(c).right() - 4, from.y()),
        bar->mapToGlobal(QPointF(bar->tabRect(c).right() - 4, from.y())), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(bar.get(), &move);
    QTest::mouseRelease(
        bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(bar->tabRect(c).right() - 4, from.y()));
    EXPECT_EQ(titles(), QStringList({ "B", "C", "A" }));
    // A drag opens nothing.
    EXPECT_EQ(note().openedFile(), c);
}

TEST_F(NoteTabBarTest, TabsFollowRenamesAndMoves)
{
    rig.state->files().renameItem(a, "Alpha");
    EXPECT_EQ(titles(), QStringList({ "Alpha", "B", "C" }));
    QDir().mkpath(rig.vault + "/Archive");
    rig.state->files().moveNote(c, rig.vault + "/Archive");
    const QString moved = rig.vault + "/Archive/C.md";
    EXPECT_EQ(note().openTabs().last(), moved);
    EXPECT_EQ(note().openedFile(), moved);
    EXPECT_TRUE(bar->isActive(moved));
    EXPECT_EQ(bar->toolTipFor(moved), "Archive/C.md");
    // Edits after the move land in the moved file.
    note().noteEdited("gamma 2\n");
    click(rig.vault + "/Alpha.md");
    EXPECT_EQ(readFile(moved), "gamma 2\n");
    EXPECT_FALSE(QFileInfo::exists(c));
}

TEST_F(NoteTabBarTest, ClosingATabWhoseSaveFailsKeepsItAndSaysWhy)
{
    note().open(b);
    note().noteEdited("beta typed\n");
    // The note's folder becomes a file: nothing can be written below it, not even by root.
    const QString folder = rig.vault + "/Sub";
    ASSERT_TRUE(QDir().rename(folder, rig.vault + "/Sub.away"));
    mirvo::test::writeFile(folder, "not a folder\n");
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, bar->closeRect(b).center());
    EXPECT_EQ(titles(), QStringList({ "A", "B", "C" }));
    EXPECT_EQ(note().openedFile(), b);
    EXPECT_TRUE(note().isDirty());
    EXPECT_TRUE(rig.state->status().text().startsWith("Save failed: "));

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(rig.vault + "/Sub.away", folder));
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, bar->closeRect(b).center());
    EXPECT_EQ(titles(), QStringList({ "A", "C" }));
    EXPECT_EQ(readFile(b), "beta typed\n");
}

TEST_F(NoteTabBarTest, ATabWhoseFileVanishedSaysSoAndClosesCleanly)
{
    ASSERT_TRUE(QFile::remove(a));
    bar->repaint();
    EXPECT_TRUE(bar->isMissing(a));
    EXPECT_FALSE(bar->isMissing(b));
    EXPECT_EQ(bar->toolTipFor(a), "File no longer exists: A.md");
    click(a);
    EXPECT_EQ(rig.state->status().text(), "File not readable: A.md");
    EXPECT_EQ(note().openedFile(), c);
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, bar->closeRect(a).center());
    EXPECT_EQ(titles(), QStringList({ "B", "C" }));
    EXPECT_EQ(note().selectedFile(), c);
    EXPECT_EQ(note().openedFile(), c);
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(NoteTabBarTest, TabsThatDoNotFitGoIntoTheOverflowMenu)
{
    for (int i = 0; i < 7; ++i)
        note().open(rig.put(QStringLiteral("N%1.md").arg(i)));
    // Ten tabs, the last one open, in an inner width of 500.
    bar->resize(520, 40);
    EXPECT_EQ(bar->plan().visible.size(), 4);
    EXPECT_TRUE(bar->plan().visible.contains(*note().openedFile()));
    QToolButton *overflow = bar->overflowButton();
    ASSERT_TRUE(overflow->isVisible());
    EXPECT_EQ(overflow->text(), "6");
    EXPECT_EQ(overflow->toolTip(), "6 more open notes");
    QStringList entries;
    for (QAction *entry : bar->overflowMenu()->actions())
        entries.append(entry->text());
    EXPECT_EQ(entries, QStringList({ "A", "B", "C", "N0", "N1", "N2" }));
    bar->overflowMenu()->actions().first()->trigger();
    EXPECT_EQ(note().openedFile(), a);
    EXPECT_EQ(bar->plan().visible.first(), a);
}

struct ShownCase
{
    const char *name;
    int tabs;
    bool browsing;
    bool shown;
};

class NoteTabBarShownTest : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(NoteTabBarShownTest, FollowsTheTabsAndTheBrowseScope)
{
    mirvo::test::UiRig rig;
    QStringList notes;
    for (int i = 0; i < GetParam().tabs; ++i)
        notes.append(rig.put(QStringLiteral("N%1.md").arg(i)));
    AppState &state = rig.start();
    NoteTabBar bar(notePanePortsOf(state));
    for (const QString &n : notes)
        state.note().open(n);
    if (GetParam().browsing)
        state.navigation().setBrowseScope(BrowseScope::folder(rig.vault));
    EXPECT_EQ(!bar.isHidden(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rule, NoteTabBarShownTest,
    ::testing::Values(ShownCase { "NoTab", 0, false, false }, ShownCase { "OneTab", 1, false, true },
        ShownCase { "OneTabWhileListing", 1, true, false },
        ShownCase { "TwoTabsWhileListing", 2, true, true }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
