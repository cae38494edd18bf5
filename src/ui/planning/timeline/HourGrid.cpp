#include "ui/planning/timeline/HourGrid.h"

#include "core/appstate/TimeBlocking.h"
#include "core/calendar/CalendarService.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/planning/timeline/NowLine.h"
#include "ui/planning/timeline/SlotDragLayer.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <cmath>

namespace mirvo {

namespace {

const QString kTaskTokenPrefix = QStringLiteral("quorvel-task");

// Which event a block shows: an occurrence of a series is its own block.
QString identity(const platform::CalendarEvent &e)
{
    if (e.localIdentifier.isEmpty())
        return e.externalIdentifier + u'@' + QString::number(e.start.toMSecsSinceEpoch());
    return CalendarService::occurrenceKey(e);
}

QString instant(const QDateTime &t)
{
    return QString::number(t.isValid() ? t.toMSecsSinceEpoch() : -1);
}

// Everything a block is made with: a block made with other values is made anew.
QString shapeOf(const platform::CalendarEvent &e, const DayGrid &grid, double blockHeight)
{
    return QStringList { e.title, e.notes, e.location, e.url, e.calendarIdentifier, instant(e.start),
        instant(e.end), e.allDay ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(grid.hourHeight()), instant(grid.dayStart()), QString::number(blockHeight) }
        .join(QChar(0x1f));
}

} // namespace

HourGrid::HourGrid(const EventPorts &ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_slotLayer(new SlotDragLayer(DayGrid::kMinHourHeight, QDateTime(), this))
    , m_nowLine(new NowLine(this))
{
    setObjectName(QStringLiteral("hourGrid"));
    setAcceptDrops(true);
    m_slotLayer->setObjectName(QStringLiteral("slotLayer"));
    m_nowLine->setObjectName(QStringLiteral("nowLine"));
    m_nowLine->hide();
    connect(m_slotLayer, &SlotDragLayer::picked, this, &HourGrid::slotPicked);
}

bool HourGrid::isTaskToken(const QString &text)
{
    return text.startsWith(kTaskTokenPrefix);
}

void HourGrid::apply(const DayGrid &grid, double layoutWidth, const QDateTime &now)
{
    m_grid = grid;
    setFixedSize(int(std::floor(layoutWidth)), int(std::ceil(grid.gridHeight())));
    m_slotLayer->setGeometry(grid.slotArea(layoutWidth).toAlignedRect());
    m_slotLayer->setGrid(grid.hourHeight(), grid.dayStart());
    placeBlocks(grid, layoutWidth);
    placeNowLine(layoutWidth, now);
    m_shownAt = now;
    update();
}

void HourGrid::tick(double layoutWidth, const QDateTime &now)
{
    if (!m_grid)
        return;
    placeNowLine(layoutWidth, now);
    // A block is drawn as ended once its end has passed: those whose end the time crossed are
    // drawn again.
    for (const Placed &placed : std::as_const(m_blocks)) {
        const QDateTime &end = placed.view->event().end;
        if ((end < m_shownAt) != (end < now))
            placed.view->update();
    }
    m_shownAt = now;
}

void HourGrid::placeNowLine(double layoutWidth, const QDateTime &now)
{
    if (const auto y = m_grid->nowLineY(now)) {
        m_nowLine->place(DayGrid::kGutter - 3, *y, std::max(0.0, layoutWidth - DayGrid::kGutter + 6));
        m_nowLine->show();
        m_nowLine->raise();
    } else {
        m_nowLine->hide();
    }
}

void HourGrid::placeBlocks(const DayGrid &grid, double layoutWidth)
{
    QHash<QString, Placed> kept;
    for (const DayGrid::Block &b : grid.blocks(layoutWidth)) {
        const platform::CalendarEvent &e = grid.gridEvents().at(b.index);
        const QString key = identity(e);
        if (kept.contains(key))
            continue; // the same occurrence twice in one list: one block is enough
        const QString shape = shapeOf(e, grid, b.frame.height());
        Placed placed = m_blocks.take(key);
        if (placed.view && placed.shape != shape) {
            placed.view->hide();
            placed.view->deleteLater();
            placed.view = nullptr;
        }
        if (!placed.view) {
            placed.view = new EventBlockView(
                m_ports, e, grid.hourHeight(), grid.dayStart(), b.frame.height(), std::nullopt, this);
            placed.shape = shape;
            ++m_blocksMade;
        }
        placed.view->setGeometry(b.frame.toAlignedRect());
        placed.view->show();
        placed.view->raise();
        kept.insert(key, placed);
    }
    // Blocks of events that are gone; deleted later, as one of them may be what started the change.
    for (const Placed &gone : std::as_const(m_blocks)) {
        gone.view->hide();
        gone.view->deleteLater();
    }
    m_blocks = kept;
}

QList<EventBlockView *> HourGrid::blocks() const
{
    QList<EventBlockView *> out;
    for (const Placed &p : m_blocks)
        out.append(p.view);
    return out;
}

std::optional<int> HourGrid::rowTop(int hour) const
{
    if (!m_grid || hour < m_grid->startHour() || hour >= m_grid->endHour())
        return std::nullopt;
    return int(std::round((hour - m_grid->startHour()) * m_grid->hourHeight()));
}

void HourGrid::paintEvent(QPaintEvent *)
{
    if (!m_grid)
        return;
    QPainter p(this);
    // Sized in pixels: the labels have to fit the gutter whatever the screen's dots per inch.
    QFont font = FixedFont::over(this->font());
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const double labelWidth = DayGrid::kGutter - 8;
    const double lineStart = labelWidth + 4;
    for (int h = m_grid->startHour(); h < m_grid->endHour(); ++h) {
        const double top = (h - m_grid->startHour()) * m_grid->hourHeight();
        p.setPen(Brand::slate());
        p.drawText(QRectF(0, top, labelWidth, metrics.height()), Qt::AlignRight | Qt::AlignTop,
            QString::asprintf("%02d:00", h));
        // The line runs level with the middle of the label.
        const double lineY = top + metrics.height() / 2.0;
        p.setPen(QPen(Brand::hairline(palette()), 0.5));
        p.drawLine(QPointF(lineStart, lineY), QPointF(width(), lineY));
    }
}

void HourGrid::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

// Only a task's token is taken; no highlight marks the grid while it hovers.
void HourGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText() && isTaskToken(event->mimeData()->text()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HourGrid::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->hasText() ? event->mimeData()->text() : QString();
    if (!m_grid || !isTaskToken(text)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_ports.timeBlocking.blockTask(text, m_grid->date(event->position().y()));
}

} // namespace mirvo
