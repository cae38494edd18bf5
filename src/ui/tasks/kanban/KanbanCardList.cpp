#include "ui/tasks/kanban/KanbanCardList.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"
#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/tasks/actions/TaskActions.h"
#include "ui/tasks/kanban/KanbanCard.h"

#include <QApplication>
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

namespace {

KanbanCardList::DragCatcher &dragCatcher()
{
    static KanbanCardList::DragCatcher catcher;
    return catcher;
}

} // namespace

KanbanCardList::KanbanCardList(AppState &state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("kanbanCards"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

void KanbanCardList::setDragCatcherForTesting(DragCatcher catcher)
{
    dragCatcher() = std::move(catcher);
}

void KanbanCardList::setTasks(const TaskRefList &tasks)
{
    m_tasks = tasks;
    m_heights.fill(-1, m_tasks.size());
    m_hovered.reset();
    m_pressed.reset();
    layoutCards();
    viewport()->update();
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
    return std::max(1, viewport()->width());
}

void KanbanCardList::layoutCards()
{
    const qsizetype n = m_tasks.size();
    if (m_heights.size() != n)
        m_heights.fill(-1, n);
    if (m_estimate <= 0)
        m_estimate = 3 * QFontMetrics(font()).height() + 2 * KanbanCard::kPadding;
    m_tops.resize(n + 1);
    int y = kPadY;
    for (qsizetype i = 0; i < n; ++i) {
        m_tops[i] = y;
        y += (m_heights[i] >= 0 ? m_heights[i] : m_estimate) + kSpacing;
    }
    m_tops[n] = n ? y - kSpacing + kPadY : 0;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_tops[n] - viewport()->height()));
}

std::pair<qsizetype, qsizetype> KanbanCardList::visibleRange() const
{
    const qsizetype n = m_tasks.size();
    if (!n || m_tops.size() != n + 1)
        return { 0, 0 };
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    auto first = std::upper_bound(m_tops.begin(), m_tops.begin() + n, top) - m_tops.begin();
    first = std::max<qsizetype>(0, first - 1);
    qsizetype last = first;
    while (last < n && m_tops[last] < bottom)
        ++last;
    return { first, last };
}

void KanbanCardList::measureVisible()
{
    if (m_measuredWidth != cardWidth()) {
        m_measuredWidth = cardWidth();
        m_heights.fill(-1, m_tasks.size());
        layoutCards();
    }
    // A measured card may be taller or shorter than the estimate and so bring others into view.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        const auto [first, last] = visibleRange();
        for (qsizetype i = first; i < last; ++i) {
            if (m_heights[i] >= 0)
                continue;
            m_heights[i] = KanbanCard(m_state, m_tasks.at(i)).heightForWidth(cardWidth());
            m_estimate = m_heights[i];
            changed = true;
        }
        if (!changed)
            return;
        layoutCards();
    }
}

QRect KanbanCardList::cardRect(qsizetype index) const
{
    if (index < 0 || index >= m_tasks.size() || m_tops.size() != m_tasks.size() + 1)
        return {};
    const int height = m_heights[index] >= 0 ? m_heights[index] : m_estimate;
    return QRect(0, m_tops[index] - verticalScrollBar()->value(), cardWidth(), height);
}

std::optional<qsizetype> KanbanCardList::cardAt(QPoint pos) const
{
    const auto [first, last] = visibleRange();
    for (qsizetype i = first; i < last; ++i) {
        if (cardRect(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

void KanbanCardList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (m_tasks.isEmpty()) {
        paintPlaceholder(painter);
        return;
    }
    measureVisible();
    const auto [first, last] = visibleRange();
    for (qsizetype i = first; i < last; ++i)
        KanbanCard(m_state, m_tasks.at(i)).paint(painter, cardRect(i), *viewport(), m_hovered == i);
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
    layoutCards();
}

void KanbanCardList::scrollContentsBy(int, int)
{
    viewport()->update();
}

void KanbanCardList::setHovered(std::optional<qsizetype> index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    viewport()->update();
}

void KanbanCardList::mousePressEvent(QMouseEvent *event)
{
    m_pressed.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto index = cardAt(event->position().toPoint())) {
        m_pressed = index;
        m_pressPos = event->position().toPoint();
    }
}

void KanbanCardList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const VaultTask task = m_tasks.at(*m_pressed);
        m_pressed.reset();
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
        return;
    }
    setHovered(cardAt(pos));
}

void KanbanCardList::mouseReleaseEvent(QMouseEvent *event)
{
    const auto pressed = m_pressed;
    m_pressed.reset();
    if (!pressed || event->button() != Qt::LeftButton || cardAt(event->position().toPoint()) != pressed)
        return;
    const VaultTask task = m_tasks.at(*pressed);
    // A task note opens at its top.
    m_state.note().open(task.file, task.lineIndex >= 0 ? std::optional<int>(task.lineIndex) : std::nullopt);
}

void KanbanCardList::contextMenuEvent(QContextMenuEvent *event)
{
    const auto index = cardAt(event->pos());
    if (!index)
        return;
    QMenu *menu = TaskActions::menu(m_state, m_tasks.at(*index), viewport(), cardRect(*index));
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool KanbanCardList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHovered(std::nullopt);
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto index = cardAt(help->pos());
        const QString tip = index
            ? KanbanCard(m_state, m_tasks.at(*index)).toolTip(cardRect(*index), help->pos())
            : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace mirvo
