/*
 * Turns a drag with the left button into a time range in quarter-hour steps, paints it while it
 * lasts and emits it on release. A press only records its position; the move that passes the
 * threshold sets the anchor, and from then on bounds() and currentSlot() derive the range from
 * m_anchorY and m_currentY. Escape cancels through an event filter on the whole application,
 * installed only for the drag. Release and hiding both go through reset(), which returns the layer
 * to idle.
 */
#include "ui/planning/timeline/SlotDragLayer.h"

#include "core/calendar/CalendarService.h"
#include "core/calendar/TimelineMath.h"
#include "core/i18n/Localization.h"
#include "ui/style/FixedFont.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mirvo {

SlotDragLayer::SlotDragLayer(double hourHeight, const QDateTime &dayStart, QWidget *parent)
    : QWidget(parent)
    , m_hourHeight(hourHeight)
    , m_dayStart(dayStart)
{ }

SlotDragLayer::~SlotDragLayer()
{
    // A layer destroyed in the middle of a drag must not leave its Escape watcher behind.
    if (m_watchingEscape)
        qApp->removeEventFilter(this);
}

// A drag under way is kept in pixels, so after this call the same positions stand for times in the
// new grid.
void SlotDragLayer::setGrid(double hourHeight, const QDateTime &dayStart)
{
    m_hourHeight = hourHeight;
    m_dayStart = dayStart;
    update();
}

// At 60 pixels an hour a quarter is 15 pixels, and an upward drag from 105 to 45 gives top 45 and
// bottom 105. The height check also keeps the division from meeting zero.
std::optional<SlotDragLayer::Bounds> SlotDragLayer::bounds() const
{
    if (!m_anchorY || m_hourHeight <= 0)
        return std::nullopt;
    const double quarter = m_hourHeight * 0.25;
    const double a = double(TimelineMath::roundAway(*m_anchorY / quarter)) * quarter;
    const double b = double(TimelineMath::roundAway(m_currentY / quarter)) * quarter;
    return Bounds { std::min(a, b), std::max(a, b) };
}

std::optional<CalendarSlot> SlotDragLayer::currentSlot() const
{
    const auto b = bounds();
    // A quarter hour at least; compared with a little slack, as the snapped edges are multiples
    // of a fraction.
    if (!b || b->bottom - b->top < m_hourHeight * 0.25 - 1e-6)
        return std::nullopt;
    CalendarSlot slot;
    // Each call makes a new id, so the slot emitted on release has a different id from those made
    // while painting.
    slot.id = QUuid::createUuid();
    // At 60 pixels an hour, a top of 45 becomes 2700 seconds, 45 minutes after dayStart. Rounding
    // comes before the cast, which would otherwise cut 2699.999 down to 2699. addSecs counts
    // elapsed time, so clock times shift across a daylight saving change.
    slot.start = m_dayStart.addSecs(qint64(TimelineMath::roundAway(b->top / m_hourHeight * 3600)));
    slot.end = m_dayStart.addSecs(qint64(TimelineMath::roundAway(b->bottom / m_hourHeight * 3600)));
    return slot;
}

void SlotDragLayer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPos = event->position().toPoint();
    m_pressY = event->position().y();
    event->accept();
}

void SlotDragLayer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressY)
        return;
    if (!m_dragging) {
        // Movement in both directions adds up: 3 pixels across and 3 down reach the threshold of
        // 6.
        if ((event->position().toPoint() - m_pressPos).manhattanLength() < kMinDragDistance)
            return;
        m_dragging = true;
        m_cancelled = false;
        // The range starts where the button went down, not where the threshold was passed.
        m_anchorY = *m_pressY;
        watchEscape();
    }
    follow(event->position().y());
}

void SlotDragLayer::follow(double y)
{
    // After Escape m_dragging stays true until release, so further moves end here and cannot start
    // a second drag with the same press.
    if (m_cancelled)
        return;
    m_currentY = y;
    update();
}

void SlotDragLayer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressY)
        return;
    std::optional<CalendarSlot> result;
    if (m_dragging && !m_cancelled) {
        m_currentY = event->position().y();
        // Must be read before reset() clears the anchor. The signal goes out after the reset, so
        // its receivers find the layer idle.
        result = currentSlot();
    }
    reset();
    if (result)
        emit picked(*result);
}

void SlotDragLayer::watchEscape()
{
    if (m_watchingEscape)
        return;
    qApp->installEventFilter(this);
    m_watchingEscape = true;
}

bool SlotDragLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride ahead of the key press to ask whether a widget wants the key;
    // accepting it keeps an Escape shortcut from firing.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!m_dragging || !key || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return QWidget::eventFilter(watched, event);
    // Escape belongs to the drag while it lasts: nothing else (a dialog, a popover) closes on it.
    m_cancelled = true;
    m_anchorY.reset();
    update();
    event->accept();
    return true;
}

// Hiding drops a drag without emitting picked, and removes the event filter with it.
void SlotDragLayer::hideEvent(QHideEvent *event)
{
    reset();
    QWidget::hideEvent(event);
}

void SlotDragLayer::reset()
{
    m_pressY.reset();
    m_anchorY.reset();
    m_dragging = false;
    m_cancelled = false;
    if (m_watchingEscape) {
        qApp->removeEventFilter(this);
        m_watchingEscape = false;
    }
    update();
}

void SlotDragLayer::paintEvent(QPaintEvent *)
{
    // Both are empty without an anchor; a drag within a single quarter has bounds but no slot, so
    // nothing is drawn for it either.
    const auto b = bounds();
    const auto slot = currentSlot();
    if (!b || !slot)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.22f);
    QColor stroke = accent;
    stroke.setAlphaF(0.8f);
    // The stroke lies inside the edge.
    const QRectF box = QRectF(0, b->top, width(), b->bottom - b->top).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(stroke, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(box, 10, 10);

    const qint64 minutes = slot->start.secsTo(slot->end) / 60;
    const QString label = L("%@–%@ · %lld Min.", CalendarService::formatTime(slot->start),
        CalendarService::formatTime(slot->end), minutes);
    const QFont font = FixedFont::pixels(9, QFont::Medium);
    p.setFont(font);
    p.setPen(accent);
    const QFontMetricsF metrics(font);
    // drawText takes the baseline at this point, so adding the ascent puts the top of the text 2
    // pixels below the range's edge.
    p.drawText(QPointF(5, b->top + 2 + metrics.ascent()), label);
}

} // namespace mirvo
