/*
 * Scrolls and paints a lane's cards and handles the pointer over them without keeping card
 * objects: a KanbanCard is built from its task each time one is measured, painted or asked for a
 * tool tip. The rows object holds the vertical geometry and calls back through the hooks for card
 * heights, the visible window and the scroll bar. Hover, press and accessible children refer to
 * tasks by index, so setTasks() resets the state that depends on the old list.
 */
#include "ui/tasks/kanban/KanbanCardList.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"
#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/tasks/TaskGestures.h"
#include "ui/tasks/kanban/KanbanCard.h"
#include "ui/tasks/kanban/KanbanCardAccess.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace mirvo {

KanbanCardList::KanbanCardList(const TaskActionPorts &ports, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_ports(ports)
    , m_rows(rowHooks())
{
    setObjectName(QStringLiteral("kanbanCards"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events come only while a button is held, and the hover outline would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    // With no fill of its own, the list lets the lane's surface show between the cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    KanbanCardAccess::install();
}

// The hooks capture this and read the members when called, so they use the current tasks, width
// and scroll position, not those at construction.
VirtualRows::Hooks KanbanCardList::rowHooks()
{
    VirtualRows::Hooks hooks;
    hooks.measure = [this](qsizetype index) {
        return KanbanCard(m_ports.laneStyles, m_tasks.at(index)).heightForWidth(cardWidth());
    };
    hooks.window = [this] {
        return VirtualRows::Window { 0, cardWidth(), verticalScrollBar()->value(), viewport()->height() };
    };
    hooks.spacing = [] { return VirtualRows::Spacing { kPadY, kSpacing, kPadY }; };
    // A rough height from the font alone, three text lines and both paddings: with a font 16 high,
    // 3 * 16 + 2 * 9 = 66.
    hooks.firstEstimate = [this] { return 3 * QFontMetrics(font()).height() + 2 * KanbanCard::kPadding; };
    hooks.laidOut = [this](int contentHeight) {
        VirtualRows::fitScrollBar(*verticalScrollBar(), contentHeight, viewport()->height());
    };
    return hooks;
}

void KanbanCardList::setTasks(const TaskRefList &tasks)
{
    // The tasks are replaced before the rows are reset, because the measure hook looks up its
    // index in m_tasks. The accessible children go last, when the list can already answer for the
    // new tasks.
    m_tasks = tasks;
    m_hovered.reset();
    m_rows.reset(m_tasks.size());
    viewport()->update();
    KanbanCardAccess::reset(*this);
}

void KanbanCardList::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    viewport()->update();
}

int KanbanCardList::cardWidth() const
{
    // A viewport that has no width yet still gives the cards a positive one.
    return std::max(1, viewport()->width());
}

QRect KanbanCardList::cardRect(qsizetype index) const
{
    return m_rows.itemRect(index);
}

std::optional<qsizetype> KanbanCardList::cardAt(QPoint pos) const
{
    return m_rows.itemAt(pos);
}

void KanbanCardList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (m_tasks.isEmpty()) {
        paintPlaceholder(painter);
        return;
    }
    // Measuring comes first, as real heights in place of estimates can shift which cards are in
    // view. The range excludes its end: 4 and 9 paint cards 4 to 8.
    m_rows.measureVisible();
    const auto [first, last] = m_rows.visibleRange();
    for (qsizetype i = first; i < last; ++i)
        KanbanCard(m_ports.laneStyles, m_tasks.at(i))
            .paint(painter, cardRect(i), *viewport(), m_hovered == i);
}

void KanbanCardList::paintPlaceholder(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, kPadY, viewport()->width(), kPlaceholderHeight);
    QPen pen;
    if (m_targeted) {
        QColor fill = Brand::blue();
        fill.setAlphaF(0.12f);
        QPainterPath path;
        path.addRoundedRect(box, kPlaceholderCorner, kPlaceholderCorner);
        p.fillPath(path, fill);
        pen = QPen(Brand::blue(), 1.5);
    } else {
        QColor line = Brand::slate();
        line.setAlphaF(0.5f);
        pen = QPen(line, 1);
        // Dash lengths count in pen widths, so this 1 pixel pen draws 4 pixels and skips 3.
        pen.setDashPattern({ 4, 3 });
    }
    // The outline lies inside the rectangle.
    const qreal inset = pen.widthF() / 2;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), kPlaceholderCorner, kPlaceholderCorner);
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(m_targeted ? Brand::blue() : Brand::slate());
    p.drawText(box, Qt::AlignCenter, L("drop here"));
}

void KanbanCardList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The count is unchanged, but a new width can wrap titles differently and so change the cards'
    // heights.
    m_rows.layout(m_tasks.size());
}

void KanbanCardList::scrollContentsBy(int, int)
{
    // There are no child widgets to move: painting takes the positions from the scroll bar, so a
    // repaint is enough.
    viewport()->update();
}

void KanbanCardList::setHovered(std::optional<qsizetype> index)
{
    // Moves within one card end here, without a repaint.
    if (index == m_hovered)
        return;
    m_hovered = index;
    viewport()->update();
}

void KanbanCardList::mousePressEvent(QMouseEvent *event)
{
    // Any new press forgets the one before, so a right click during a left press can't end in
    // opening a note.
    m_rows.takePressed();
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto index = cardAt(event->position().toPoint()))
        m_rows.press(index, event->position().toPoint());
}

void KanbanCardList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (const auto pressed = m_rows.dragFrom(pos, event->buttons())) {
        // The task is held as a copy, so the drag doesn't depend on the list staying as it is. The
        // press is taken before the drag starts, so a later release doesn't also count as a click.
        const VaultTask task = m_tasks.at(*pressed);
        m_rows.takePressed();
        TaskGestures::startDrag(viewport(), task);
        return;
    }
    setHovered(cardAt(pos));
}

void KanbanCardList::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is used up by whatever release comes next; it is a click only if the left button
    // is released on the same card. Pressing card 3 and releasing on card 4 or in a gap does
    // nothing.
    const auto pressed = m_rows.takePressed();
    if (!pressed || event->button() != Qt::LeftButton || cardAt(event->position().toPoint()) != pressed)
        return;
    openCard(*pressed);
}

void KanbanCardList::contextMenuEvent(QContextMenuEvent *event)
{
    if (const auto index = cardAt(event->pos()))
        showCardMenu(*index, event->globalPos());
}

void KanbanCardList::openCard(qsizetype index)
{
    TaskGestures::openNote(m_ports.note, m_tasks.at(index));
}

void KanbanCardList::showCardMenu(qsizetype index, QPoint globalPos)
{
    // The guarded pointer already reads null when destroyed() is emitted, so the reset run from
    // that signal counts no menu among the children.
    m_menu = TaskGestures::showMenu(m_ports, m_tasks.at(index), viewport(), cardRect(index), globalPos);
    if (!m_menu)
        return;
    // Shown and gone, the menu comes and goes as the list's last child on the accessibility bus.
    connect(m_menu, &QObject::destroyed, this, [this] { KanbanCardAccess::reset(*this); });
    KanbanCardAccess::reset(*this);
}

bool KanbanCardList::viewportEvent(QEvent *event)
{
    // No move events arrive once the pointer has left, so the hover is cleared here.
    if (event->type() == QEvent::Leave)
        setHovered(std::nullopt);
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto index = cardAt(help->pos());
        const QString tip = index
            ? KanbanCard(m_ports.laneStyles, m_tasks.at(*index)).toolTip(cardRect(*index), help->pos())
            : QString();
        // A gap between cards passes an empty tip, and the event still counts as handled, which
        // keeps the base class out of it.
        TaskGestures::showToolTip(*help, tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace mirvo
