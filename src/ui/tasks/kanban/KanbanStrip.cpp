/*
 * Paints a collapsed lane from top to bottom with a running y offset, and passes clicks, drops and
 * the context menu on to the lane bindings and task ports. Title, colour and count are drawn from
 * their current values in paintEvent(), so a change only has to schedule a repaint. While a drag
 * hovers, its mime data alone decides whether it is accepted; the drop then depends on what
 * KanbanDrop::drop() returns.
 */
#include "ui/tasks/kanban/KanbanStrip.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/Tones.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/kanban/KanbanDrop.h"
#include "ui/tasks/kanban/KanbanSurface.h"
#include "ui/tasks/lanes/LaneMenu.h"
#include "ui/tasks/rows/SymbolPixmapCache.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace mirvo {

namespace {

constexpr int kChevron = 9;
constexpr int kSymbol = 12;

} // namespace

KanbanStrip::KanbanStrip(
    const TaskActionPorts &ports, LaneBindings bindings, TaskStatus status, QWidget *parent)
    : QAbstractButton(parent)
    , m_ports(ports)
    , m_bindings(std::move(bindings))
    , m_status(status)
{
    setObjectName(QStringLiteral("kanbanStrip-") + status.rawValue());
    setFixedWidth(kWidth);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a mouse click on the strip leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    refreshLook();
    setAccessibleDescription(L("Expand column"));
    connect(this, &QAbstractButton::clicked, this, [this] { emit expandRequested(m_status); });
}

void KanbanStrip::refreshLook()
{
    // The accessible name is a stored copy, unlike the painted title, so it goes stale unless it
    // is set again here.
    setAccessibleName(LaneStyle::title(m_ports.laneStyles, m_status));
    update();
}

void KanbanStrip::setCount(qsizetype count)
{
    if (m_count == count)
        return;
    m_count = count;
    update();
}

void KanbanStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KanbanSurface::paint(p, QRectF(rect()), m_ports.laneStyles, m_status, palette());
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ratio = devicePixelRatioF();
    const int centre = width() / 2;
    // With the present sizes the chevron starts at 10, the symbol at 10 + 9 + 10 = 29 and the
    // count at 29 + 12 + 10 = 51.
    int y = kPadY;

    const QPixmap chevron = SymbolPixmapCache::pixmap(
        QStringLiteral("chevron.right"), kChevron, Tones::tertiary(palette()), ratio);
    p.drawPixmap(centre - kChevron / 2, y, chevron);
    y += kChevron + kSpacing;

    const QPixmap symbol = SymbolPixmapCache::pixmap(LaneStyle::symbol(m_status), kSymbol,
        LaneStyle::color(m_ports.laneStyles, m_status, palette()), ratio);
    p.drawPixmap(centre - kSymbol / 2, y, symbol);
    y += kSymbol + kSpacing;

    QFont count = FixedFont::over(font());
    count.setPixelSize(11);
    count.setWeight(QFont::DemiBold);
    p.setFont(count);
    p.setPen(Tones::secondary(palette()));
    const int countHeight = QFontMetrics(count).height();
    p.drawText(QRect(0, y, width(), countHeight), Qt::AlignCenter, QString::number(m_count));
    y += countHeight + kSpacing;

    // The title reads downwards, turned clockwise about the centre of its frame.
    const QFont titleFont = GroupTitle::font(font());
    p.setFont(titleFont);
    p.setPen(Brand::slate());
    const QString title = LaneStyle::title(m_ports.laneStyles, m_status).toUpper();
    p.save();
    // The origin moves to the middle of the title's frame, 60 pixels below the frame's top. After
    // the turn the text's x axis runs down the screen, so a rect centred on the origin is centred
    // both across the strip and along the frame.
    p.translate(centre, y + kTitleFrame / 2.0);
    p.rotate(90);
    const int textWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    const int textHeight = QFontMetrics(titleFont).height();
    p.drawText(QRect(-textWidth / 2, -textHeight / 2, textWidth, textHeight), Qt::AlignCenter, title);
    p.restore();
}

void KanbanStrip::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    LaneMenu::fill(*menu, m_ports.laneStyles, m_bindings, m_status);
    menu->popup(event->globalPos());
}

void KanbanStrip::dragEnterEvent(QDragEnterEvent *event)
{
    if (KanbanDrop::accepts(event->mimeData()))
        event->acceptProposedAction();
}

void KanbanStrip::dragMoveEvent(QDragMoveEvent *event)
{
    if (KanbanDrop::accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KanbanStrip::dropEvent(QDropEvent *event)
{
    // Accepting the action tells the drag's source that the data was taken, so this waits for the
    // result of the drop.
    if (KanbanDrop::drop(m_ports, event->mimeData(), m_status))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace mirvo
