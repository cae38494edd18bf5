/*
 * Shows tasks as a row of columns, one per status, each either an open lane or a narrow strip when
 * collapsed. Two paths meet here: setTasks() splits the tasks by status and fills the existing
 * widgets, while rebuild() replaces the widgets when the columns or their collapsed state change
 * and then fills them from the same split. A collapse asked for by a lane is applied to the board
 * first and then reported through m_bindings.
 */
#include "ui/tasks/kanban/KanbanBoardView.h"

#include "core/appstate/ConfigPort.h"
#include "core/tasks/KanbanLanes.h"
#include "ui/tasks/NewTaskSheetOpener.h"
#include "ui/tasks/kanban/KanbanLane.h"
#include "ui/tasks/kanban/KanbanStrip.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace mirvo {

KanbanBoardView::KanbanBoardView(const TaskPorts &ports, LaneBindings bindings, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_bindings(std::move(bindings))
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("kanbanBoard"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The lanes are sized to the board by applyHeight(), so the board itself scrolls only
    // sideways.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_rowLayout->setContentsMargins(kPadX, kPadTop, kPadX, kPadBottom);
    m_rowLayout->setSpacing(kLaneSpacing);
    m_rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of m_row, which was created without a parent.
    m_scroll->setWidget(m_row);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Lane titles, colours and the surface style live in the configuration.
    connect(&ports.config, &ConfigPort::configChanged, this, [this] { relayout(); });
    rebuild();
}

int KanbanBoardView::laneHeight(int available)
{
    // Never below the minimum, however small the board gets. Were the reserve 40 and the minimum
    // 200, a height of 600 would give 560 and one of 100 would give 200.
    return std::max(available - kHeightReserve, kMinLaneHeight);
}

void KanbanBoardView::setTasks(const TaskRefList &tasks)
{
    m_tasks = tasks;
    // m_refs belongs to m_tasks and is renewed with it, since items() combines the refs with the
    // store of m_tasks.
    m_refs = m_split.split(m_tasks);
    fillLanes();
}

void KanbanBoardView::setCollapsed(const QList<TaskStatus> &collapsed)
{
    // The comparison heeds the order. The same statuses in another order get past it, but
    // rebuild() then finds its sorted list unchanged and keeps the widgets.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    rebuild();
}

void KanbanBoardView::relayout()
{
    // Often returns without doing anything, as a new title or colour leaves the columns alone. The
    // loop below therefore refreshes the look of the widgets in place.
    rebuild();
    for (QWidget *w : std::as_const(m_lanes)) {
        if (auto *lane = qobject_cast<KanbanLane *>(w))
            lane->refreshLook();
        else if (auto *strip = qobject_cast<KanbanStrip *>(w))
            strip->refreshLook();
    }
}

TaskRefList KanbanBoardView::items(TaskStatus status) const
{
    // The status value serves as the index into m_refs, here and in fillLanes().
    return TaskRefList(m_tasks.store(), m_refs[int(TaskStatus::Value(status))]);
}

KanbanLane *KanbanBoardView::lane(TaskStatus status) const
{
    for (QWidget *w : m_lanes)
        if (auto *lane = qobject_cast<KanbanLane *>(w); lane && lane->status() == status)
            return lane;
    return nullptr;
}

KanbanStrip *KanbanBoardView::strip(TaskStatus status) const
{
    for (QWidget *w : m_lanes)
        if (auto *strip = qobject_cast<KanbanStrip *>(w); strip && strip->status() == status)
            return strip;
    return nullptr;
}

void KanbanBoardView::rebuild()
{
    const QList<TaskStatus> columns
        = KanbanLanes::columns(m_bindings.laneOrder ? m_bindings.laneOrder() : QString());
    // Reduced to the collapsed statuses that have a column, without duplicates, and sorted. With
    // columns A and B, a collapsed list of C, B, B gives just B, so a change to C alone rebuilds
    // nothing.
    QList<TaskStatus> collapsedShown;
    for (TaskStatus status : columns)
        if (m_collapsed.contains(status) && !collapsedShown.contains(status))
            collapsedShown.append(status);
    std::sort(collapsedShown.begin(), collapsedShown.end());
    // The check for an empty m_lanes lets the first call through, before there is anything to
    // compare with.
    if (!m_lanes.isEmpty() && columns == m_columns && collapsedShown == m_collapsedShown)
        return;
    m_columns = columns;
    m_collapsedShown = collapsedShown;

    // A lane may be asking for this from its own button or menu: it goes once that is over.
    for (QWidget *w : std::as_const(m_lanes)) {
        m_rowLayout->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_lanes.clear();
    for (TaskStatus status : m_columns) {
        if (m_collapsed.contains(status)) {
            auto *strip = new KanbanStrip(m_ports.actions(), m_bindings, status, m_row);
            connect(strip, &KanbanStrip::expandRequested, this,
                [this](TaskStatus s) { changeCollapsed(s, false); });
            m_lanes.append(strip);
        } else {
            auto *lane = new KanbanLane(m_ports.actions(), m_bindings, status, m_row);
            connect(lane, &KanbanLane::addRequested, this, [this](TaskStatus s) { openNewTask(s); });
            connect(lane, &KanbanLane::collapseRequested, this,
                [this](TaskStatus s) { changeCollapsed(s, true); });
            m_lanes.append(lane);
        }
        m_rowLayout->addWidget(m_lanes.last(), 0, Qt::AlignTop);
    }
    // New widgets have neither height nor tasks yet, so both are supplied before returning.
    applyHeight();
    fillLanes();
}

void KanbanBoardView::fillLanes()
{
    for (QWidget *w : std::as_const(m_lanes)) {
        // An open lane gets its tasks, a strip only their number.
        if (auto *lane = qobject_cast<KanbanLane *>(w))
            lane->setTasks(items(lane->status()));
        else if (auto *strip = qobject_cast<KanbanStrip *>(w))
            strip->setCount(m_refs[int(TaskStatus::Value(strip->status()))].size());
    }
}

void KanbanBoardView::applyHeight()
{
    // The height is fixed on each widget, so it has to be set again after every resize and every
    // rebuild.
    const int h = laneHeight(height());
    for (QWidget *w : std::as_const(m_lanes))
        w->setFixedHeight(h);
}

void KanbanBoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyHeight();
}

void KanbanBoardView::changeCollapsed(TaskStatus status, bool collapse)
{
    QList<TaskStatus> collapsed = m_collapsed;
    // Removed first, so a status is listed at most once: collapsing A in the list A, B gives B, A.
    collapsed.removeAll(status);
    if (collapse)
        collapsed.append(status);
    // The board takes the new list before the binding hears of it. If the binding answers by
    // calling setCollapsed() with the same list, the comparison there ends the round.
    setCollapsed(collapsed);
    if (m_bindings.setCollapsed)
        m_bindings.setCollapsed(collapsed);
}

void KanbanBoardView::openNewTask(TaskStatus status)
{
    NewTaskSheetOpener::Request request;
    // The new task starts with the status of the lane whose add button was used.
    request.status = status;
    NewTaskSheetOpener::open(m_ports.newTask(), this, request);
}

} // namespace mirvo
