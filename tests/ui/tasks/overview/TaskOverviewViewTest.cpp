/*
 * Drives the task overview as a user would, with clicks and typed keys on real widgets, and
 * compares what it shows with the tasks written into a single Markdown note. Most tests go through
 * OverviewRig: show() writes the note, starts the state and builds the view, the input helpers
 * then act and call settle(), and headers() and rows() read the resulting list back. Wording that
 * varies with a choice, an empty result or the way a rename ends is checked through parameter
 * tables. The last test builds the whole main window instead, to cover entering and leaving the
 * overview.
 */
#include "ui/tasks/overview/TaskOverviewView.h"
#include "../../UiRig.h"
#include "core/appstate/LaneStyles.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "platform/paths/Paths.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QuietButton.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/MainView.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/state/SidebarSelectionModel.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"
#include "ui/tasks/kanban/KanbanBoardView.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/overview/LaneRenameDialog.h"
#include "ui/tasks/overview/OverviewEmptyState.h"
#include "ui/tasks/overview/OverviewHeader.h"
#include "ui/tasks/overview/OverviewModeSwitch.h"
#include "ui/tasks/sheet/PickList.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

using Mode = TaskOverviewModel::Mode;
using Kind = OverviewToolRow::ChipKind;

// Dates are relative to today, so the expected sections hold on whatever day the tests run. The
// result is a QByteArray in the form 2024-03-01, ready to be joined into a note after the ">"
// sign.
QByteArray day(int offset)
{
    return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd").toUtf8();
}

// The overview over a vault of one note, shown at a fixed size.
struct OverviewRig : UiRig
{
    // Being a member of the derived struct, the view is destroyed before the members of UiRig, so
    // it is gone before the state whose ports it was given.
    std::unique_ptr<TaskOverviewView> view;

    TaskOverviewView &show(const QByteArray &note)
    {
        // The note has to be in the vault before start(): the checks right after show() expect its
        // tasks without a refresh, whereas a later change to the file needs refreshPlanning().
        put("Plan.md", "# Plan\n\n" + note);
        start();
        view = std::make_unique<TaskOverviewView>(taskPortsOf(*state));
        view->resize(900, 600);
        view->show();
        settle();
        return *view;
    }
    void settle() const
    {
        // Pending events are handled first, so that a change of mode or filter has reached the
        // view before it is asked what it shows. For the list, repaint() then paints at once
        // instead of queueing, so item positions and rows are read after a finished drawing pass.
        QCoreApplication::processEvents();
        if (view->shownContent() == "list")
            view->listCanvas().viewport()->repaint();
    }
    void list()
    {
        // Clicks the middle of the segment instead of calling setMode(), so the switch's own hit
        // areas are tested along the way.
        QTest::mouseClick(&view->header().modeSwitch(), Qt::LeftButton, Qt::NoModifier,
            view->header().modeSwitch().segmentRect(Mode::list).center());
        settle();
    }
    // The returned list belongs to the view and goes away once a row is chosen, so use the
    // reference before the next click that closes it.
    PickList &openPick(Kind kind)
    {
        view->toolRow().chip(kind)->click();
        settle();
        PickList *pick = view->pickList();
        EXPECT_TRUE(pick);
        return *pick;
    }
    // Chooses a row of a chip's pick list by its text.
    void choose(Kind kind, const QString &label)
    {
        PickList &pick = openPick(kind);
        for (QAbstractButton *row : pick.rows())
            if (row->accessibleName() == label) {
                // The return below matters: the click closes the list, so the loop must not go on
                // over its rows. A label that matches no row is recorded as a failure, but the
                // calling test carries on.
                row->click();
                settle();
                return;
            }
        ADD_FAILURE() << "no row " << label.toStdString();
    }
    void type(const QString &text)
    {
        QLineEdit &field = view->toolRow().searchField();
        field.setFocus();
        // With the old text selected, the first typed character replaces it. An empty `text` sends
        // no keys and therefore leaves the field as it was; clearing goes through the clear
        // button.
        field.selectAll();
        QTest::keyClicks(&field, text);
        settle();
    }
    QStringList headers() const
    {
        // Items with a negative row are section headers, the others are tasks. The Done section is
        // recognised by its index before groups() is asked, and gets its title here instead of
        // from a group.
        QStringList out;
        const OverviewListItems &items = view->listItems();
        for (const auto &it : items.items())
            if (it.row < 0)
                out << (it.section == items.doneSection() ? QStringLiteral("Done")
                                                          : items.groups().at(it.section).title);
        return out;
    }
    qsizetype rows() const
    {
        // Counts the tasks that have an item in the list at the moment. Tasks of a closed section
        // have none, so a closed Done section adds its header but no rows.
        const OverviewListItems &items = view->listItems();
        return std::count_if(
            items.items().begin(), items.items().end(), [](const auto &it) { return it.row >= 0; });
    }
};

// Seven tasks: five open ones, one for each date section from overdue to undated, plus one done
// and one cancelled. The counts 5 and 7 in the tests below come from here, so adding a line means
// adjusting them, as well as the searches for "u" and "angebot".
const QByteArray kMixed = "- [ ] Angebot schicken >" + day(-2) + " !hoch\n- [ ] Zahnarzt >" + day(0)
    + "\n- [ ] Urlaub planen >" + day(3) + " !mittel\n- [ ] Umzug >" + day(30) + "\n- [ ] Ohne Datum\n"
    + "- [x] Erledigt >" + day(-1) + "\n- [-] Gestrichen\n";

TEST(TaskOverviewView, StartsOnTheBoardWithEveryTaskAndTheLanesMenu)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    EXPECT_EQ(view.shownContent(), "board");
    ASSERT_TRUE(view.board());
    // The board gets the cancelled task too; the header counts only the open ones.
    EXPECT_EQ(view.board()->items(TaskStatus::cancelled).size(), 1);
    EXPECT_EQ(view.header().openCount().text(), "5 open");
    EXPECT_TRUE(view.header().lanesButton().isVisible());
    EXPECT_EQ(view.header().lanesButton().toolTip(), "Lanes: show, reorder, rename, recolor");

    rig.list();
    EXPECT_EQ(view.shownContent(), "list");
    EXPECT_FALSE(view.board());
    EXPECT_FALSE(view.header().lanesButton().isVisible());
    EXPECT_EQ(rig.headers(), (QStringList { "Overdue", "Today", "This week", "Later", "No date", "Done" }));
    EXPECT_EQ(rig.rows(), 5) << "the Done section starts closed";
    EXPECT_TRUE(view.listItems().showsSource());
}

// One choice in one chip's list, and how all three chips must look afterwards. Checking all three
// shows that a choice leaves the other chips alone. A filter at its default bears its own name and
// is not plain, while the sort chip names its key and is plain in each case.
struct ChipRow
{
    const char *name;
    Kind kind;
    const char *choice;
    const char *priorityChip;
    bool priorityPlain;
    const char *dateChip;
    bool datePlain;
    const char *sortChip;
};

class OverviewChips : public testing::TestWithParam<ChipRow>
{
};

TEST_P(OverviewChips, NameTheChoiceInThePlainLook)
{
    const ChipRow &row = GetParam();
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    rig.choose(row.kind, QString::fromUtf8(row.choice));
    EXPECT_FALSE(view.popover()) << "a choice closes the list";
    const OverviewToolRow &tools = view.toolRow();
    EXPECT_EQ(tools.chip(Kind::priority)->text(), row.priorityChip);
    EXPECT_EQ(tools.chip(Kind::priority)->style() == Chip::Style::plain, row.priorityPlain);
    EXPECT_EQ(tools.chip(Kind::date)->text(), row.dateChip);
    EXPECT_EQ(tools.chip(Kind::date)->style() == Chip::Style::plain, row.datePlain);
    EXPECT_EQ(tools.chip(Kind::sort)->text(), row.sortChip);
    EXPECT_EQ(tools.chip(Kind::sort)->style(), Chip::Style::plain);
}

INSTANTIATE_TEST_SUITE_P(Rows, OverviewChips,
    testing::Values(ChipRow { "HighAndAbove", Kind::priority, "High and above", "High and above", true,
                        "Date", false, "Priority" },
        ChipRow {
            "BackToAll", Kind::priority, "All priorities", "Priority", false, "Date", false, "Priority" },
        ChipRow { "DueThisWeek", Kind::date, "Due this week", "Priority", false, "Due this week", true,
            "Priority" },
        ChipRow { "SortByTitle", Kind::sort, "Title", "Priority", false, "Date", false, "Title" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskOverviewView, OnlyTheFilterListsResetAndTheirResetClearsSearchAndBothFilters)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    EXPECT_FALSE(rig.openPick(Kind::sort).resetRow());
    EXPECT_TRUE(rig.openPick(Kind::date).resetRow());
    PickList &priority = rig.openPick(Kind::priority);
    ASSERT_TRUE(priority.resetRow());
    EXPECT_EQ(priority.resetRow()->accessibleName(), "Reset filters");
    // The filters and the search add up: of the seven tasks just "Angebot schicken" is left, being
    // high priority, two days overdue and matched by the lower-case search. The sort key is
    // changed too, so that the reset can be seen to leave it alone.
    priority.rows().at(1)->click();
    rig.choose(Kind::date, "Overdue");
    rig.choose(Kind::sort, "Date");
    rig.type("angebot");
    EXPECT_EQ(view.model().base().size(), 1);

    rig.openPick(Kind::priority).resetRow()->click();
    rig.settle();
    EXPECT_FALSE(view.popover());
    EXPECT_FALSE(view.model().filtersActive());
    EXPECT_TRUE(view.toolRow().searchField().text().isEmpty());
    EXPECT_EQ(view.toolRow().chip(Kind::sort)->text(), "Date") << "the sort key stays";
    // Without filters the base holds all seven tasks, the done and the cancelled one included.
    EXPECT_EQ(view.model().base().size(), 7);
}

TEST(TaskOverviewView, ClearButtonFollowsTheSearchText)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    QToolButton &clear = view.toolRow().clearButton();
    EXPECT_FALSE(clear.isVisible());
    rig.type("u");
    EXPECT_TRUE(clear.isVisible());
    // "u" is found in "Urlaub planen", "Umzug" and "Ohne Datum", so the search ignores case and
    // also matches inside a word.
    EXPECT_EQ(view.model().base().size(), 3);
    clear.click();
    rig.settle();
    EXPECT_FALSE(clear.isVisible());
    EXPECT_TRUE(view.model().filter.isEmpty());
    EXPECT_EQ(view.model().base().size(), 7);
}

// A note, an optional search and an optional date filter that together leave the list empty. The
// title tells the two reasons apart: "No tasks" when nothing is being narrowed down, "No matches"
// as soon as a search or filter is set, even over a note without tasks.
struct EmptyRow
{
    const char *name;
    QByteArray note;
    const char *search;
    const char *dateFilter; // a row of the due-date list, or ""
    const char *title;
    const char *openCount;
};

class OverviewEmpty : public testing::TestWithParam<EmptyRow>
{
};

TEST_P(OverviewEmpty, SaysWhetherThereIsNothingOrNothingMatches)
{
    const EmptyRow &row = GetParam();
    OverviewRig rig;
    TaskOverviewView &view = rig.show(row.note);
    rig.list();
    // Looks at the first character, so "" skips the step while a single blank is still typed and
    // counts as a search.
    if (*row.search)
        rig.type(QString::fromUtf8(row.search));
    if (*row.dateFilter)
        rig.choose(Kind::date, QString::fromUtf8(row.dateFilter));
    EXPECT_EQ(view.shownContent(), "empty");
    EXPECT_EQ(view.emptyState().title(), row.title);
    // The count follows the search and filter: "xyz" over the mixed note gives "0 open" although
    // five of its tasks are open.
    EXPECT_EQ(view.header().openCount().text(), row.openCount);
}

INSTANTIATE_TEST_SUITE_P(Rows, OverviewEmpty,
    testing::Values(EmptyRow { "NoTasks", "Just text\n", "", "", "No tasks", "0 open" },
        EmptyRow { "OnlyCancelled", "- [-] Gestrichen\n", "", "", "No tasks", "0 open" },
        EmptyRow { "SearchFindsNothing", kMixed, "xyz", "", "No matches", "0 open" },
        EmptyRow { "OneBlankWithoutTasks", "Just text\n", " ", "", "No matches", "0 open" },
        EmptyRow { "FilterFindsNothing", "- [ ] Ohne Datum\n", "", "Has date", "No matches", "0 open" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskOverviewView, TheDoneHeaderOpensAndClosesTheDoneTasks)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show("- [x] Eins\n- [x] Zwei >" + day(-1) + "\n");
    rig.list();
    EXPECT_EQ(rig.headers(), QStringList { "Done" });
    EXPECT_EQ(rig.rows(), 0);
    TaskListCanvas &canvas = view.listCanvas();
    // Both tasks are done, so there is no section above and the Done header is item 0. It keeps
    // that place when opened, which is why the second click can aim at the same index.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, canvas.itemRect(0).center());
    rig.settle();
    EXPECT_EQ(rig.rows(), 2);
    EXPECT_TRUE(view.model().showDone);
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, canvas.itemRect(0).center());
    rig.settle();
    EXPECT_EQ(rig.rows(), 0);
}

TEST(TaskOverviewView, RedrawsWhenTheTaskListIsPublished)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show("- [ ] Eins\n");
    rig.list();
    EXPECT_EQ(rig.rows(), 1);
    const QString note = rig.put("Plan.md", "# Plan\n\n- [ ] Eins\n- [ ] Zwei >" + day(0) + "\n");
    bool published = false;
    rig.state->refreshPlanning([&published] { published = true; }, QSet<QString> { note });
    ASSERT_TRUE(waitFor([&] { return published; }));
    // The callback and the view's redraw are waited for separately, since the list need not be up
    // to date at the moment the callback runs.
    ASSERT_TRUE(waitFor([&] { return rig.rows() == 2; }));
    EXPECT_EQ(rig.headers(), (QStringList { "Today", "No date" }));
    EXPECT_EQ(view.header().openCount().text(), "2 open");
}

// One way of leaving the rename dialog and the lane title it must result in.
struct RenameRow
{
    const char *name;
    int key; // Qt::Key, or 0 for the "Default name" button
    const char *title;
};

class OverviewRename : public testing::TestWithParam<RenameRow>
{
};

TEST_P(OverviewRename, TheDialogEndsTheRename)
{
    const RenameRow &row = GetParam();
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    // The lane gets a title of its own first, so the three endings can be told apart: "Delegiert"
    // was saved, "Warten" was kept, and the built-in name was restored.
    rig.state->laneStyles().renameLane(TaskStatus::onHold, "Warten");
    // What the lane menu's "Rename…" does.
    view.laneBindings().setDraftName("Warten");
    view.laneBindings().setRenaming(TaskStatus::onHold);
    ASSERT_TRUE(waitFor([&] { return view.renameDialog() && view.renameDialog()->isVisible(); }));
    LaneRenameDialog &dialog = *view.renameDialog();
    EXPECT_EQ(dialog.nameField().text(), "Warten");
    EXPECT_EQ(dialog.nameField().placeholderText(), "Name");
    // The blanks around the name check that saving trims it: Return must store "Delegiert".
    dialog.nameField().setText("  Delegiert  ");
    if (row.key)
        QTest::keyClick(&dialog.nameField(), Qt::Key(row.key));
    else
        dialog.defaultNameButton().click();
    // From here on `dialog` must not be used, because the view has let go of it.
    ASSERT_TRUE(waitFor([&] { return !view.renameDialog(); }));
    EXPECT_FALSE(view.model().renaming);
    EXPECT_EQ(rig.state->laneStyles().laneTitle(TaskStatus::onHold), row.title);
}

INSTANTIATE_TEST_SUITE_P(Rows, OverviewRename,
    testing::Values(RenameRow { "ReturnSaves", Qt::Key_Return, "Delegiert" },
        RenameRow { "EscapeKeepsTheTitle", Qt::Key_Escape, "Warten" },
        RenameRow { "DefaultNameRestoresTheBuiltIn", 0, "Delegated / on hold" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskOverviewView, ALaneOrderThatCannotBeStoredSaysSo)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    view.laneBindings().setLaneOrder("done,open");
    EXPECT_EQ(view.model().laneOrder(), "done,open");
    EXPECT_FALSE(rig.state->status().text().startsWith("Save failed"));
    // Puts a directory where the defaults file belongs, so the next save cannot write there. The
    // file has to go first, as mkpath() cannot create a directory over an existing file. The
    // successful save before this shows that the error message comes from the blocked path.
    QFile::remove(platform::Paths::defaultsFile());
    ASSERT_TRUE(QDir().mkpath(platform::Paths::defaultsFile()));
    view.laneBindings().setLaneOrder("open");
    EXPECT_EQ(view.model().laneOrder(), "open") << "the board shows the change all the same";
    EXPECT_TRUE(rig.state->status().text().startsWith("Save failed: "))
        << rig.state->status().text().toStdString();
}

TEST(TaskOverviewView, CleanUpOpensTheSheet)
{
    OverviewRig rig;
    TaskOverviewView &view = rig.show(kMixed);
    QuietButton &cleanup = view.toolRow().cleanupButton();
    EXPECT_EQ(cleanup.text(), "Clean up");
    EXPECT_EQ(cleanup.toolTip(), "Go through long-overdue and neglected tasks one by one");
    cleanup.click();
    ASSERT_TRUE(view.cleanupSheet());
    EXPECT_TRUE(view.cleanupSheet()->isVisible());
    view.cleanupSheet()->reject();
    // The sheet is not necessarily dropped within reject() itself, hence the wait.
    EXPECT_TRUE(waitFor([&] { return !view.cleanupSheet(); }));
}

// The way in from the window: the sidebar's Tasks entry; the way out: the close button. The next
// visit starts afresh on the board.
TEST(TaskOverviewView, ReachedFromTheSidebarAndClosedBackToTheNote)
{
    UiRig rig;
    const QString note = rig.put("Plan.md", "# Plan\n\n- [ ] Eins\n");
    AppState &state = rig.start();
    state.note().open(note);
    MainView window(state);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    auto *sidebar = window.findChild<SidebarList *>();
    auto *pane = window.findChild<EditorPane *>();
    ASSERT_TRUE(sidebar && pane);
    const QModelIndex row = sidebar->rowFor(SidebarSelection::of(SidebarSelection::Kind::tasks));
    ASSERT_TRUE(row.isValid());
    // A click needs a position inside the viewport, so the entry is scrolled into view before its
    // rectangle is taken.
    sidebar->scrollTo(row);
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, Qt::NoModifier, sidebar->visualRect(row).center());
    ASSERT_TRUE(waitFor([&] { return pane->shownContent() == "tasks"; }));
    auto *overview = pane->findChild<TaskOverviewView *>();
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->isVisible());
    // Moves away from the starting mode, since otherwise the board seen on the second visit would
    // not prove a fresh start.
    overview->setMode(Mode::list);
    EXPECT_EQ(overview->shownContent(), "list");

    overview->header().closeButton().click();
    EXPECT_FALSE(state.navigation().browseScope());
    EXPECT_EQ(pane->shownContent(), "editor");
    // Widgets released with deleteLater() are destroyed when this event is delivered, so it is
    // sent by hand here. It also ensures that the later findChild() cannot come upon the old
    // overview.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pane->findChildren<TaskOverviewView *>().isEmpty()) << "dropped on leaving";
    state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::tasks));
    auto *again = pane->findChild<TaskOverviewView *>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->model().mode, Mode::kanban);
    EXPECT_EQ(again->shownContent(), "board");
}

} // namespace
} // namespace mirvo::test
