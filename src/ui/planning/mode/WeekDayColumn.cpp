/*
 * Draws one day and keeps a widget for each of its events, matching them to the previous placement
 * by a text key. place sets the day, has TimelineMath::layout arrange the events, and for each one
 * reuses or makes a block; blocks left unmatched are discarded. Painting, the slot layer and drops
 * measure from the same m_dayStart, which place sets, so a drop before the first placement is
 * refused. Drops and picked slots leave as signals; nothing is scheduled here.
 */
#include "ui/planning/mode/WeekDayColumn.h"

#include "core/calendar/TimelineMath.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/planning/mode/WeekGeometry.h"
#include "ui/planning/timeline/SlotDragLayer.h"
#include "ui/style/Brand.h"
#include "ui/tasks/TaskToken.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStringBuilder>

namespace mirvo {

namespace {

// Who the block stands for: the event's file (an occurrence by its original start) and where it
// starts now. Kept to plain numbers: formatting days for 2,000 blocks costs more than the rest.
QString identity(const platform::CalendarEvent &event)
{
    // An event without a local identifier is known by its external one, and a missing occurrence
    // date counts as 0, giving for instance "a|0|3600". As the start is part of the key, a moved
    // event gets a new key and so a new block.
    const QString &id = event.localIdentifier.isEmpty() ? event.externalIdentifier : event.localIdentifier;
    // Built in one piece: a chain of appends reallocates for every part.
    return id % u'|'
        % QString::number(event.occurrenceDate.isValid() ? event.occurrenceDate.toSecsSinceEpoch() : 0) % u'|'
        % QString::number(event.start.toSecsSinceEpoch());
}

// Whether a block made for `shown` still draws `event` as it is now; a block cannot be handed a
// new event, so any other change makes a new one.
bool readsTheSame(const platform::CalendarEvent &shown, const platform::CalendarEvent &event)
{
    // The key covers the identifier and the times of start; a title, an end or a note can still
    // change under the same key, which is what this comparison catches.
    return shown.title == event.title && shown.start == event.start && shown.end == event.end
        && shown.calendarIdentifier == event.calendarIdentifier
        && shown.localIdentifier == event.localIdentifier
        && shown.externalIdentifier == event.externalIdentifier && shown.location == event.location
        && shown.notes == event.notes && shown.url == event.url && shown.detached == event.detached
        && shown.occurrenceDate == event.occurrenceDate && shown.attendees == event.attendees
        && shown.alarmOffsets == event.alarmOffsets
        && shown.hasRecurrenceRules() == event.hasRecurrenceRules();
}

} // namespace

WeekDayColumn::WeekDayColumn(const EventPorts &ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setAcceptDrops(true);
    // Made before any block, so it lies beneath them in the stacking order. It has no day until
    // place gives it one.
    m_slots = new SlotDragLayer(WeekGeometry::kHourHeight, QDateTime(), this);
    connect(m_slots, &SlotDragLayer::picked, this, &WeekDayColumn::slotPicked);
}

void WeekDayColumn::place(QDate day, bool today, const QList<platform::CalendarEvent> &events, double width)
{
    const QDateTime start = WeekGeometry::dayStart(day);
    // paintEvent depends on these values, so placing the same day again asks for no repaint of the
    // column.
    if (day != m_day || start != m_dayStart || today != m_today)
        update();
    m_day = day;
    m_today = today;
    m_dayStart = start;
    const int columnWidth = int(width);
    m_slots->setGeometry(0, 0, columnWidth, int(WeekGeometry::kGridHeight));
    if (m_slots->dayStart() != m_dayStart)
        m_slots->setGrid(WeekGeometry::kHourHeight, m_dayStart);

    QHash<QString, EventBlockView *> kept;
    m_order.clear();
    m_created = 0;
    for (const TimelineMath::Placement &placed : TimelineMath::layout(events, WeekGeometry::kHourHeight)) {
        const platform::CalendarEvent &event = *placed.event;
        QString key = identity(event);
        // Two events with the same key would overwrite each other in the hash. The second becomes
        // "key+", the third "key++", and while the layout keeps their order the same names find
        // the same blocks next time.
        while (kept.contains(key))
            key += u'+';
        const QRect frame = WeekGeometry::blockFrame(placed, m_dayStart, width);
        // Taking the block out of m_blocks means that what remains there after the loop belongs to
        // events no longer in the day.
        EventBlockView *block = m_blocks.take(key);
        // A block gets its day start, height and day width when it is made, so a change in one of
        // them calls for a new block just as a changed event does. Its position is not among them:
        // when an overlap moves it sideways, setGeometry is enough.
        if (block
            && (!readsTheSame(block->event(), event) || block->dayStart() != m_dayStart
                || block->blockHeight() != frame.height() || block->dayWidth() != width)) {
            block->hide();
            block->deleteLater();
            block = nullptr;
        }
        if (!block) {
            block = new EventBlockView(
                m_ports, event, WeekGeometry::kHourHeight, m_dayStart, frame.height(), width, this);
            ++m_created;
        }
        block->setGeometry(frame);
        block->show();
        kept.insert(key, block);
        m_order.append(block);
    }
    // A block may be the one whose gesture led here: it goes once its event handler has returned.
    for (EventBlockView *gone : std::as_const(m_blocks)) {
        gone->hide();
        gone->deleteLater();
    }
    m_blocks = std::move(kept);
}

bool WeekDayColumn::dropText(const QString &text, double y)
{
    // Until the first placement there is no day start to count the drop height from.
    if (!isTaskToken(text) || !m_dayStart.isValid())
        return false;
    emit taskDropped(text, WeekGeometry::dropStart(m_dayStart, y));
    return true;
}

void WeekDayColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_today) {
        QColor tint = Brand::coral();
        tint.setAlphaF(0.06f);
        p.fillRect(rect(), tint);
    }
    p.fillRect(QRectF(0, 0, 1, WeekGeometry::kGridHeight), Brand::hairline(palette()));
    if (!m_today || !m_dayStart.isValid())
        return;
    // At 9:30 in a column starting at 6:00 this is 44 * 12600 / 3600 = 154 pixels.
    const double nowY
        = WeekGeometry::kHourHeight * double(m_dayStart.secsTo(QDateTime::currentDateTime())) / 3600.0;
    // Before the first hour the value is negative and after the last it exceeds 704, so no line is
    // drawn then.
    if (nowY > 0 && nowY < WeekGeometry::kGridHeight) {
        QColor line = Brand::coral();
        line.setAlphaF(0.8f);
        p.fillRect(QRectF(0, nowY, width(), 1), line);
    }
}

void WeekDayColumn::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt goes on to send moves and the drop to a widget that accepts the enter event, so other
    // drags are left unaccepted.
    if (carriesTaskToken(event->mimeData()))
        event->acceptProposedAction();
}

void WeekDayColumn::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesTaskToken(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WeekDayColumn::dropEvent(QDropEvent *event)
{
    // The position is relative to this widget, whose top edge stands for m_dayStart, as dropText
    // expects.
    if (dropText(event->mimeData()->text(), event->position().y()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace mirvo
