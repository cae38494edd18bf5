/*
 * Shows a scrolling list of headers and task rows that are painted on the viewport, not built as
 * widgets. The source supplies the items and VirtualRows the geometry, asking back through hooks
 * for heights, the visible window and the scroll bar. Heights are laid out on reset() and on a
 * resize, and visible rows are measured when painting. After the source's items change, reset()
 * has to be called. A click is a press and a release on the same item; VirtualRows holds the press
 * in between and decides when a move turns it into a drag.
 */
#include "ui/tasks/lists/TaskListCanvas.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/style/Tones.h"
#include "ui/tasks/TaskGestures.h"
#include "ui/tasks/lists/TaskGroupHeader.h"
#include "ui/tasks/lists/TaskListSource.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace mirvo {

TaskListCanvas::TaskListCanvas(const TaskActionPorts &ports, TaskListSource &items, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_ports(ports)
    , m_items(items)
    , m_rows(rowHooks())
{
    setObjectName(QStringLiteral("taskListCanvas"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there takes a constant width, so growing content cannot narrow the rows
    // and change the heights just measured.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves arrive only while a button is held and no row would light up under
    // the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

// The hooks read spacing, width and scroll position at each call and store none of them, so
// VirtualRows gets current values whenever it asks.
VirtualRows::Hooks TaskListCanvas::rowHooks()
{
    VirtualRows::Hooks hooks;
    hooks.measure = [this](qsizetype item) { return measure(item); };
    hooks.window = [this] {
        return VirtualRows::Window { m_items.spacing().side, rowWidth(), verticalScrollBar()->value(),
            viewport()->height() };
    };
    hooks.spacing = [this] {
        const TaskListSource::Spacing room = m_items.spacing();
        return VirtualRows::Spacing { room.top, room.between, room.bottom };
    };
    hooks.firstEstimate = [this] { return QFontMetrics(viewport()->font()).height() + 14; };
    hooks.laidOut = [this](int contentHeight) {
        VirtualRows::fitScrollBar(*verticalScrollBar(), contentHeight, viewport()->height());
    };
    // Headers are few and short: a row stands in best for the rows not yet measured.
    hooks.setsEstimate = [this](qsizetype item) { return !m_items.isHeader(item); };
    return hooks;
}

void TaskListCanvas::reset()
{
    // The hovered index belongs to the old list and could now point at another item.
    m_hovered.reset();
    m_rows.reset(m_items.itemCount());
    viewport()->update();
}

int TaskListCanvas::rowWidth() const
{
    // A viewport narrower than its two margins gives 0: 20 pixels with 12 on each side would
    // otherwise be -4.
    return std::max(0, viewport()->width() - 2 * m_items.spacing().side);
}

int TaskListCanvas::measure(qsizetype item) const
{
    if (m_items.isHeader(item))
        return m_items.headerHeight(item, *viewport());
    // Built with the same arguments as in paintEvent(), or the measured height would not fit the
    // painted row.
    return TaskRow(m_ports.laneStyles, m_items.taskAt(item), m_items.showsSource())
        .heightForWidth(rowWidth(), *viewport());
}

QRect TaskListCanvas::itemRect(qsizetype item) const
{
    // An index left over from a longer list gives a null rect.
    if (item >= m_items.itemCount())
        return {};
    return m_rows.itemRect(item);
}

std::optional<qsizetype> TaskListCanvas::itemAt(QPoint pos) const
{
    return m_rows.itemAt(pos);
}

// The item must be an index of the current list. The empty result for headers is what keeps drags,
// context menus and tool tips to task rows.
std::optional<VaultTask> TaskListCanvas::taskAt(qsizetype item) const
{
    if (m_items.isHeader(item))
        return std::nullopt;
    return m_items.taskAt(item);
}

void TaskListCanvas::paintEvent(QPaintEvent *)
{
    // Comes before the range and the rects are asked for, because replacing an estimated height by
    // a measured one can shift the rows after it.
    m_rows.measureVisible();
    QPainter painter(viewport());
    if (!m_items.itemCount()) {
        painter.setFont(TaskGroupHeader::captionFont(viewport()->font()));
        painter.setPen(Tones::tertiary(palette()));
        const int pad = m_items.spacing().side;
        painter.drawText(viewport()->rect().adjusted(pad, pad, -pad, -pad),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_items.emptyMessage());
        return;
    }
    const auto [first, last] = m_rows.visibleRange();
    // The range is half open: last is the first item that is not painted.
    for (qsizetype i = first; i < last; ++i) {
        const QRect rect = itemRect(i);
        painter.save();
        if (m_items.isHeader(i))
            m_items.paintHeader(i, painter, rect, *viewport());
        else
            TaskRow(m_ports.laneStyles, m_items.taskAt(i), m_items.showsSource())
                .paint(painter, rect, *viewport(), m_hovered == i);
        painter.restore();
    }
}

void TaskListCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_rows.layout(m_items.itemCount());
}

void TaskListCanvas::scrollContentsBy(int, int)
{
    // Rects follow the scroll bar's value when they are asked for, so there are no contents to
    // move; the repaint also measures the rows that come into view.
    viewport()->update();
}

void TaskListCanvas::setHovered(std::optional<qsizetype> item)
{
    if (item && m_items.isHeader(*item))
        item.reset();
    // Moves within one row end here, which spares a repaint for each of them.
    if (item == m_hovered)
        return;
    m_hovered = item;
    viewport()->update();
}

void TaskListCanvas::mousePressEvent(QMouseEvent *event)
{
    // A press of any button discards the one before, so pressing the right button while the left
    // is held cancels the click.
    m_rows.takePressed();
    if (event->button() != Qt::LeftButton)
        return;
    const auto item = itemAt(event->position().toPoint());
    // A header that takes no clicks is not remembered, so its release does nothing.
    if (item && (!m_items.isHeader(*item) || m_items.headerClickable(*item)))
        m_rows.press(item, event->position().toPoint());
}

void TaskListCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (const auto pressed = m_rows.dragFrom(pos, event->buttons())) {
        // A pressed header has no task: it starts no drag and keeps its press, so releasing over
        // it can still click it.
        if (const auto task = taskAt(*pressed)) {
            // The press is spent before the drag starts, so it cannot become a click afterwards.
            m_rows.takePressed();
            TaskGestures::startDrag(viewport(), *task);
        }
        return;
    }
    setHovered(itemAt(pos));
}

void TaskListCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const auto pressed = m_rows.takePressed();
    // Sliding off the pressed item before letting go cancels the click; a release over empty space
    // matches no item either.
    if (!pressed || event->button() != Qt::LeftButton || itemAt(event->position().toPoint()) != pressed)
        return;
    if (m_items.isHeader(*pressed)) {
        m_items.clickHeader(*pressed);
        return;
    }
    // This is a copy of the task, so the calls below may change the list without pulling it away.
    const auto task = taskAt(*pressed);
    if (!task)
        return;
    // The row is made again only to find the part that was hit, which works because it gets the
    // rect it was painted in.
    const TaskRow row(m_ports.laneStyles, *task, m_items.showsSource());
    if (row.partAt(itemRect(*pressed), event->position().toPoint(), *viewport())
        == TaskRow::Part::statusButton) {
        m_ports.taskEdits.toggleTaskDone(*task);
        return;
    }
    TaskGestures::openNote(m_ports.note, *task);
}

void TaskListCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    const auto item = itemAt(event->pos());
    const auto task = item ? taskAt(*item) : std::nullopt;
    if (!task)
        return;
    TaskGestures::showMenu(m_ports, *task, viewport(), itemRect(*item), event->globalPos());
}

bool TaskListCanvas::viewportEvent(QEvent *event)
{
    // No further move arrives once the pointer has left, so the last row would stay lit.
    if (event->type() == QEvent::Leave)
        setHovered(std::nullopt);
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto item = itemAt(help->pos());
        const auto task = item ? taskAt(*item) : std::nullopt;
        // Stays empty over headers and blank space, and is still passed on to showToolTip().
        QString tip;
        if (task) {
            const TaskRow row(m_ports.laneStyles, *task, m_items.showsSource());
            tip = row.toolTip(row.partAt(itemRect(*item), help->pos(), *viewport()));
        }
        TaskGestures::showToolTip(*help, tip, viewport(), item ? itemRect(*item) : QRect());
        // The event is reported as handled, so the base class does not see it.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace mirvo
