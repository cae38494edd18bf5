/*
 * Owns the overview's model and keeps the header, tool row and content in step with it. Signals
 * from the controls change m_model and then lead to refresh(), either directly or through
 * scheduleRefresh(), which gathers several changes into one. refresh() evaluates the model once
 * and gives the result to the parts. The stack shows the board, the list or the empty state; the
 * board exists only in Kanban mode, so whatever must outlast it, such as the collapsed lanes, is
 * kept in the model.
 */
#include "ui/tasks/overview/TaskOverviewView.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/LaneStyles.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/work/Scheduler.h"
#include "platform/paths/Paths.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"
#include "ui/tasks/kanban/KanbanBoardView.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/overview/LaneRenameDialog.h"
#include "ui/tasks/overview/OverviewEmptyState.h"
#include "ui/tasks/overview/OverviewHeader.h"
#include "ui/tasks/sheet/PickList.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kPickListWidth = 220;

// Adds one row per case to the list, the current one ticked; a choice sets `field`.
template<typename E, std::size_t N>
void addChoices(PickList &list, const std::array<E, N> &cases, E &field, const std::function<void()> &changed)
{
    for (E value : cases) {
        // The row's callback runs long after this function has returned, so value and changed are
        // copied. field stays a reference and must outlive the list; the callers pass members of
        // m_model.
        list.addRow(std::nullopt, QColor(), TaskOverviewModel::label(value), value == field,
            [&field, value, changed] {
                field = value;
                changed();
            });
    }
}

} // namespace

// The header is given m_lanes and the canvas m_listItems, so both must be built before those
// widgets. The model's clock holds a reference to the scheduler, which must outlive the view.
TaskOverviewView::TaskOverviewView(const TaskPorts &ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_model([&scheduler = ports.scheduler] { return scheduler.now(); })
    , m_lanes(makeLaneBindings())
    , m_listItems([this] { toggleDone(); })
    , m_header(new OverviewHeader(ports.laneStyles, m_lanes, this))
    , m_toolRow(new OverviewToolRow(this))
    , m_stack(new QStackedWidget(this))
    , m_canvas(new TaskListCanvas(ports.actions(), m_listItems, m_stack))
    , m_empty(new OverviewEmptyState(m_stack))
{
    setObjectName(QStringLiteral("taskOverview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_toolRow);
    column->addWidget(m_stack, 1);
    m_stack->addWidget(m_canvas);
    m_stack->addWidget(m_empty);

    connect(m_header, &OverviewHeader::modeChosen, this, &TaskOverviewView::setMode);
    // Closing only clears the browse scope; the view does not hide itself.
    connect(m_header, &OverviewHeader::closeRequested, this,
        [this] { m_ports.navigation.setBrowseScope(std::nullopt); });
    connect(m_toolRow, &OverviewToolRow::searchEdited, this, [this](const QString &text) {
        m_model.filter = text;
        refresh();
    });
    connect(m_toolRow, &OverviewToolRow::chipClicked, this, &TaskOverviewView::openPickList);
    connect(m_toolRow, &OverviewToolRow::cleanupClicked, this, &TaskOverviewView::openCleanup);

    TaskModel &tasks = ports.tasks;
    // The model takes the new tasks at once and only the redraw waits, so a refresh from another
    // cause in between already shows them.
    connect(&tasks, &TaskModel::allChanged, this, [this] {
        m_model.setTasks(m_ports.tasks.all());
        scheduleRefresh();
    });
    // Lane titles and colours show in the rows and on the board.
    connect(&ports.config, &ConfigPort::configChanged, this, [this] {
        if (m_board)
            m_board->relayout();
        scheduleRefresh();
    });
    // The first refresh is direct: it fills the view and creates the tool row's chips before
    // anyone can ask for them.
    m_model.setTasks(tasks.all());
    refresh();
}

TaskOverviewView::~TaskOverviewView()
{
    // The pop-ups live in their own windows and call back into this view.
    delete m_popover.data();
    delete m_rename.data();
}

// The bindings write to the model first and then tell the board if there is one. In list mode a
// change simply waits in the model for the next board.
LaneBindings TaskOverviewView::makeLaneBindings()
{
    LaneBindings b;
    b.laneOrder = [this] { return m_model.laneOrder(); };
    b.setLaneOrder = [this](const QString &order) {
        // A failed save is reported in the status line, and the board is laid out again either
        // way.
        if (!m_model.setLaneOrder(order))
            m_ports.status.setText(L("Save failed: %@", platform::Paths::defaultsFile()));
        if (m_board)
            m_board->relayout();
    };
    b.setCollapsed = [this](const QList<TaskStatus> &collapsed) {
        m_model.collapsed = collapsed;
        if (m_board)
            m_board->setCollapsed(collapsed);
    };
    b.setRenaming = [this](std::optional<TaskStatus> lane) {
        m_model.renaming = lane;
        // The menu that asked is still closing; the dialog opens once it is gone.
        if (lane)
            QMetaObject::invokeMethod(this, &TaskOverviewView::openRenameDialog, Qt::QueuedConnection);
    };
    // The dialog is opened from the queue and reads the draft only then, so the name may still be
    // set after setRenaming in the same turn.
    b.setDraftName = [this](const QString &name) { m_model.draftName = name; };
    return b;
}

void TaskOverviewView::scheduleRefresh()
{
    // A publication and a choice in the same turn of the loop redraw once.
    if (m_queued)
        return;
    m_queued = true;
    // With this as the context object, Qt drops the queued call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a change that arrives during it queues another one
            // and is not lost.
            m_queued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void TaskOverviewView::refresh()
{
    PerfSpan span("viewTaskOverview");
    const TaskOverviewModel::Evaluation shown = m_model.evaluate();
    m_header->follow(m_model.mode, shown.openCount);
    m_toolRow->follow(m_model);
    if (m_model.mode == TaskOverviewModel::Mode::kanban) {
        // The board gets the base tasks and sorts them into lanes itself; the due-date groups are
        // for the list only.
        showBoard(shown.base);
        return;
    }
    dropBoard();
    if (shown.groups.isEmpty() && shown.doneTasks.isEmpty()) {
        // Tells an empty result from an empty overview: a search for "abc" without a hit says "No
        // matches", while no tasks and no filter says "No tasks".
        const bool narrowed = !m_model.filter.isEmpty() || m_model.filtersActive();
        m_empty->setTitle(narrowed ? L("No matches") : L("No tasks"));
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // The items must be rebuilt before the canvas is reset, since the canvas reads its items from
    // m_listItems.
    m_listItems.rebuild(shown, m_model.showDone);
    m_canvas->reset();
    m_stack->setCurrentWidget(m_canvas);
}

void TaskOverviewView::showBoard(const TaskRefList &tasks)
{
    // The board's own state (scrolling, a drag under way) starts afresh each time it is shown.
    if (!m_board) {
        m_board = new KanbanBoardView(m_ports, m_lanes, m_stack);
        // A new board does not know which lanes were collapsed on the last one; the model has kept
        // them.
        m_board->setCollapsed(m_model.collapsed);
        m_stack->addWidget(m_board);
    }
    m_board->setTasks(tasks);
    m_stack->setCurrentWidget(m_board);
}

void TaskOverviewView::dropBoard()
{
    if (!m_board)
        return;
    // removeWidget() does not delete the board, so that follows separately. It is deferred because
    // this may run inside an event handler, and the pointer is cleared at once so that nothing
    // uses the old board meanwhile.
    m_stack->removeWidget(m_board);
    m_board->deleteLater();
    m_board = nullptr;
}

void TaskOverviewView::setMode(TaskOverviewModel::Mode mode)
{
    // Choosing the current mode again does nothing, which spares the board or list a needless
    // refresh.
    if (mode == m_model.mode)
        return;
    m_model.mode = mode;
    refresh();
}

QString TaskOverviewView::shownContent() const
{
    if (m_board && m_stack->currentWidget() == m_board)
        return QStringLiteral("board");
    return m_stack->currentWidget() == m_canvas ? QStringLiteral("list") : QStringLiteral("empty");
}

// Reached from a click on the Done header in the canvas, so the refresh is queued: the items are
// not rebuilt while that click is still being handled.
void TaskOverviewView::toggleDone()
{
    m_model.showDone = !m_model.showDone;
    scheduleRefresh();
}

// Null when no pop-up is open or when its content is not a pick list.
PickList *TaskOverviewView::pickList() const
{
    return m_popover ? qobject_cast<PickList *>(m_popover->content()) : nullptr;
}

void TaskOverviewView::openPickList(OverviewToolRow::ChipKind kind)
{
    using Kind = OverviewToolRow::ChipKind;
    // One pop-up at a time: opening another list closes the one before. Deleting null does
    // nothing.
    delete m_popover.data();
    auto *list = new PickList(kPickListWidth);
    const std::function<void()> changed = [this] { scheduleRefresh(); };
    switch (kind) {
    case Kind::priority:
        list->addTitle(L("Priority"));
        addChoices(*list, TaskOverviewModel::priorityFilters(), m_model.priorityFilter, changed);
        break;
    case Kind::date:
        list->addTitle(L("Due date"));
        addChoices(*list, TaskOverviewModel::dateFilters(), m_model.dateFilter, changed);
        break;
    case Kind::sort:
        list->addTitle(L("Sort by"));
        addChoices(*list, TaskOverviewModel::sortKeys(), m_model.sortBy, changed);
        break;
    }
    // Resetting reaches both filters and the search; the sort list has nothing to reset.
    if (kind != Kind::sort)
        list->addReset(L("Reset filters"), [this] {
            m_model.resetFilters();
            scheduleRefresh();
        });
    // The chip to show it under exists, because the constructor's refresh has created all three.
    m_popover = new Popover(list, QMargins(0, 0, 0, 0), 0, this);
    m_popover->showBelow(m_toolRow->chip(kind));
}

void TaskOverviewView::openRenameDialog()
{
    // The request was queued, so the rename may have been called off since, or a dialog may
    // already be open.
    if (!m_model.renaming || m_rename)
        return;
    m_rename = new LaneRenameDialog(m_model.draftName, this);
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_rename, &LaneRenameDialog::draftEdited, this,
        [this](const QString &text) { m_model.draftName = text; });
    // open() returns at once, so the answer is dealt with in finishRename() when the dialog
    // finishes.
    connect(m_rename, &QDialog::finished, this, &TaskOverviewView::finishRename);
    m_rename->open();
}

void TaskOverviewView::finishRename()
{
    // A dialog that is already gone counts as cancelled.
    const auto choice = m_rename ? m_rename->choice() : LaneRenameDialog::Choice::cancel;
    // However the dialog went away, the rename is over.
    const std::optional<TaskStatus> lane = m_model.renaming;
    // The lane is copied out first, as this empties it. On cancel neither branch below runs and
    // the lane styles stay untouched; Save uses the draft as last edited, or as the dialog was
    // opened with it.
    m_model.renaming.reset();
    if (!lane)
        return;
    if (choice == LaneRenameDialog::Choice::save)
        m_ports.laneStyles.renameLane(*lane, m_model.draftName);
    else if (choice == LaneRenameDialog::Choice::defaultName)
        m_ports.laneStyles.renameLane(*lane, QString());
}

void TaskOverviewView::openCleanup()
{
    // A second click while the sheet is open does not stack another on top.
    if (m_cleanup)
        return;
    m_cleanup = new TaskCleanupSheet(m_ports, this);
    m_cleanup->setAttribute(Qt::WA_DeleteOnClose);
    m_cleanup->open();
}

} // namespace mirvo
