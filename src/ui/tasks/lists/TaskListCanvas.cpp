#include "ui/tasks/lists/TaskListCanvas.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/style/Tones.h"
#include "ui/tasks/actions/TaskActions.h"
#include "ui/tasks/lists/TaskGroupHeader.h"
#include "ui/tasks/lists/TaskListSource.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QApplication>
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

namespace {

TaskListCanvas::DragCatcher &dragCatcher()
{
    static TaskListCanvas::DragCatcher catcher;
    return catcher;
}

} // namespace

TaskListCanvas::TaskListCanvas(AppState &state, TaskListSource &items, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
    , m_items(items)
{
    setObjectName(QStringLiteral("taskListCanvas"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

void TaskListCanvas::setDragCatcherForTesting(DragCatcher catcher)
{
    dragCatcher() = std::move(catcher);
}

void TaskListCanvas::reset()
{
    m_heights.fill(-1, m_items.itemCount());
    m_hovered.reset();
    m_pressed.reset();
    layoutItems();
    viewport()->update();
}

int TaskListCanvas::rowWidth() const
{
    return std::max(0, viewport()->width() - 2 * m_items.spacing().side);
}

int TaskListCanvas::measure(qsizetype item) const
{
    if (m_items.isHeader(item))
        return m_items.headerHeight(item, *viewport());
    return TaskRow(m_state, m_items.taskAt(item), m_items.showsSource())
        .heightForWidth(rowWidth(), *viewport());
}

void TaskListCanvas::layoutItems()
{
    const qsizetype n = m_items.itemCount();
    if (m_heights.size() != n)
        m_heights.fill(-1, n);
    if (m_estimate <= 0)
        m_estimate = QFontMetrics(viewport()->font()).height() + 14;
    const TaskListSource::Spacing room = m_items.spacing();
    m_tops.resize(n + 1);
    int y = room.top;
    for (qsizetype i = 0; i < n; ++i) {
        m_tops[i] = y;
        y += (m_heights[i] >= 0 ? m_heights[i] : m_estimate) + room.between;
    }
    m_tops[n] = n ? y - room.between + room.bottom : 0;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_tops[n] - viewport()->height()));
}

std::pair<qsizetype, qsizetype> TaskListCanvas::visibleRange() const
{
    const qsizetype n = m_items.itemCount();
    if (!n)
        return { 0, 0 };
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The first item whose end lies below the top edge.
    auto first = std::upper_bound(m_tops.begin(), m_tops.begin() + n, top) - m_tops.begin();
    first = std::max<qsizetype>(0, first - 1);
    qsizetype last = first;
    while (last < n && m_tops[last] < bottom)
        ++last;
    return { first, last };
}

void TaskListCanvas::measureVisible()
{
    if (m_measuredWidth != rowWidth()) {
        m_measuredWidth = rowWidth();
        m_heights.fill(-1, m_items.itemCount());
    }
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        const auto [first, last] = visibleRange();
        for (qsizetype i = first; i < last; ++i) {
            if (m_heights[i] >= 0)
                continue;
            m_heights[i] = measure(i);
            if (!m_items.isHeader(i))
                m_estimate = m_heights[i];
            changed = true;
        }
        if (!changed)
            return;
        layoutItems();
    }
}

QRect TaskListCanvas::itemRect(qsizetype item) const
{
    if (item < 0 || item >= m_items.itemCount() || m_tops.size() != m_items.itemCount() + 1)
        return {};
    const int height = m_heights[item] >= 0 ? m_heights[item] : m_estimate;
    return QRect(m_items.spacing().side, m_tops[item] - verticalScrollBar()->value(), rowWidth(), height);
}

std::optional<qsizetype> TaskListCanvas::itemAt(QPoint pos) const
{
    const auto [first, last] = visibleRange();
    for (qsizetype i = first; i < last; ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

std::optional<VaultTask> TaskListCanvas::taskAt(qsizetype item) const
{
    if (m_items.isHeader(item))
        return std::nullopt;
    return m_items.taskAt(item);
}

void TaskListCanvas::paintEvent(QPaintEvent *)
{
    measureVisible();
    QPainter painter(viewport());
    if (!m_items.itemCount()) {
        painter.setFont(TaskGroupHeader::captionFont(viewport()->font()));
        painter.setPen(Tones::tertiary(palette()));
        const int pad = m_items.spacing().side;
        painter.drawText(viewport()->rect().adjusted(pad, pad, -pad, -pad),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_items.emptyMessage());
        return;
    }
    const auto [first, last] = visibleRange();
    for (qsizetype i = first; i < last; ++i) {
        const QRect rect = itemRect(i);
        painter.save();
        if (m_items.isHeader(i))
            m_items.paintHeader(i, painter, rect, *viewport());
        else
            TaskRow(m_state, m_items.taskAt(i), m_items.showsSource())
                .paint(painter, rect, *viewport(), m_hovered == i);
        painter.restore();
    }
}

void TaskListCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutItems();
}

void TaskListCanvas::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TaskListCanvas::setHovered(std::optional<qsizetype> item)
{
    if (item && m_items.isHeader(*item))
        item.reset();
    if (item == m_hovered)
        return;
    m_hovered = item;
    viewport()->update();
}

void TaskListCanvas::mousePressEvent(QMouseEvent *event)
{
    m_pressed.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const auto item = itemAt(event->position().toPoint());
    if (item && (!m_items.isHeader(*item) || m_items.headerClickable(*item))) {
        m_pressed = item;
        m_pressPos = event->position().toPoint();
    }
}

void TaskListCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const auto task = taskAt(*m_pressed);
        if (task) {
            m_pressed.reset();
            startDrag(*task);
        }
        return;
    }
    setHovered(itemAt(pos));
}

void TaskListCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const auto pressed = m_pressed;
    m_pressed.reset();
    if (!pressed || event->button() != Qt::LeftButton || itemAt(event->position().toPoint()) != pressed)
        return;
    if (m_items.isHeader(*pressed)) {
        m_items.clickHeader(*pressed);
        return;
    }
    const auto task = taskAt(*pressed);
    if (!task)
        return;
    const TaskRow row(m_state, *task, m_items.showsSource());
    if (row.partAt(itemRect(*pressed), event->position().toPoint(), *viewport())
        == TaskRow::Part::statusButton) {
        m_state.taskEdits().toggleTaskDone(*task);
        return;
    }
    // A task note opens at its top.
    m_state.note().open(
        task->file, task->lineIndex >= 0 ? std::optional<int>(task->lineIndex) : std::nullopt);
}

void TaskListCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    const auto item = itemAt(event->pos());
    const auto task = item ? taskAt(*item) : std::nullopt;
    if (!task)
        return;
    QMenu *menu = TaskActions::menu(m_state, *task, viewport(), itemRect(*item));
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool TaskListCanvas::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHovered(std::nullopt);
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto item = itemAt(help->pos());
        const auto task = item ? taskAt(*item) : std::nullopt;
        QString tip;
        if (task) {
            const TaskRow row(m_state, *task, m_items.showsSource());
            tip = row.toolTip(row.partAt(itemRect(*item), help->pos(), *viewport()));
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), itemRect(*item));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TaskListCanvas::startDrag(const VaultTask &task)
{
    const QString token = TimeBlocking::dragToken(task);
    if (dragCatcher()) {
        dragCatcher()(token);
        return;
    }
    auto *drag = new QDrag(viewport());
    auto *mime = new QMimeData();
    mime->setText(token);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace mirvo
