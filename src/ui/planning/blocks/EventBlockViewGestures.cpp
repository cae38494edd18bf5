// The pointer side of EventBlockView: the two buttons, a click for the preview, the move and the
// resize drags, and the popovers they open.
#include "ui/planning/blocks/EventBlockView.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/calendar/TimelineMath.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/Popover.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/planning/blocks/BlockMovePicker.h"
#include "ui/planning/blocks/EventBlockDragLabel.h"
#include "ui/planning/blocks/EventBlockMoves.h"

#include <QGraphicsDropShadowEffect>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

// Between the block and a popover beside it.
constexpr int kPopoverGap = 6;

} // namespace

// Only notes which region was pressed and where. The action waits for the move and release
// handlers, which read `m_press`.
void EventBlockView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Global, not local: the block moves under the pointer during a drag, so local positions would
    // shift along with it.
    m_pressGlobal = event->globalPosition();
    m_gestureStarted = false;
    // The buttons are asked before the handle, so where they overlap it a press goes to the
    // button.
    if (const auto status = statusButtonRect(); status && status->contains(pos))
        m_press = Press::statusButton;
    else if (const auto note = noteButtonRect(); note && note->contains(pos))
        m_press = Press::noteButton;
    else if (const auto handle = handleRect(); handle && handle->contains(pos))
        m_press = Press::handle;
    else
        m_press = Press::block;
    event->accept();
}

void EventBlockView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_press == Press::none || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(event->position().toPoint());
        return;
    }
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    const double distance = std::hypot(translation.x(), translation.y());
    // A block that cannot be edited never lifts, and a press that began on a button starts no
    // gesture at all.
    if (m_press == Press::block && isEditable()) {
        // The threshold counts once: 3 pixels right and 3 down make about 4.2 and start the move,
        // which then goes on even if the pointer comes back closer.
        if (!m_gestureStarted && distance >= kMoveThreshold) {
            m_gestureStarted = true;
            beginLift();
        }
        if (m_gestureStarted)
            followMove(translation);
    } else if (m_press == Press::handle) {
        if (!m_gestureStarted && distance >= kResizeThreshold) {
            m_gestureStarted = true;
            m_restHeight = height();
        }
        if (m_gestureStarted)
            followResize(translation.y());
    }
}

void EventBlockView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_press == Press::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The press is copied and cleared before anything is carried out, because a write may delete
    // this block and its members must not be touched afterwards.
    const Press press = m_press;
    const bool started = m_gestureStarted;
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    const QPoint pos = event->position().toPoint();
    m_press = Press::none;
    m_gestureStarted = false;
    if (started && press == Press::block) {
        finishMove(translation);
        return;
    }
    if (started && press == Press::handle) {
        finishResize(translation.y());
        return;
    }
    // A press that travelled this far without becoming a gesture, say on a button or on a block
    // that cannot be edited, is not a click.
    if (std::hypot(translation.x(), translation.y()) >= kMoveThreshold)
        return;
    // The button is looked up again and must still lie under the pointer. Slipping off it before
    // the release does nothing, since the preview below opens only for the other two regions.
    if (press == Press::statusButton && statusButtonRect() && statusButtonRect()->contains(pos)) {
        if (const auto task = linkedTask())
            m_ports.taskEdits.toggleTaskDone(*task);
        return;
    }
    if (press == Press::noteButton && noteButtonRect() && noteButtonRect()->contains(pos)) {
        m_ports.blockEdits.openNote(m_event);
        return;
    }
    // A press on the handle that stayed under the resize threshold counts as a click on the block.
    if (press == Press::block || press == Press::handle)
        showPreview();
}

void EventBlockView::leaveEvent(QEvent *event)
{
    if (m_handleCursor) {
        m_handleCursor = false;
        unsetCursor();
    }
    QWidget::leaveEvent(event);
}

void EventBlockView::updateCursor(const QPoint &pos)
{
    const auto handle = handleRect();
    const bool over = handle && handle->contains(pos);
    // The cursor is only touched when the pointer crosses the handle's edge, not on each move.
    if (over == m_handleCursor)
        return;
    m_handleCursor = over;
    if (over)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

// Vertically the block follows the pointer freely and snaps only on release; sideways it jumps by
// whole columns. With a day width of 120, 70 pixels to the right round to one day and an offset of
// 120. Without a day width it stays in its column.
void EventBlockView::followMove(const QPointF &translation)
{
    m_dragOffset = translation.y();
    if (m_dayWidth && *m_dayWidth > 0) {
        m_dragDays = int(TimelineMath::roundAway(translation.x() / *m_dayWidth));
        m_dragOffsetX = *m_dayWidth * m_dragDays;
    }
    // Counted from the resting place, not from the current one, so rounding does not add up over
    // many moves.
    move(m_restPos + QPoint(int(std::lround(m_dragOffsetX)), int(std::lround(m_dragOffset))));
    placeDragLabel();
}

void EventBlockView::finishMove(const QPointF &translation)
{
    // Must come before the reset below: the days are those the last `followMove` left in
    // `m_dragDays`.
    const QDateTime t = target(translation.y(), m_dragDays);
    m_dragOffset = 0;
    m_dragOffsetX = 0;
    m_dragDays = 0;
    // The block is put back at rest before the write, after which it may no longer exist. A move
    // that snaps back to the old start writes nothing.
    endLift();
    if (t != m_event.start)
        write([this, t] { return EventBlockMoves::moveTo(m_ports.blockEdits, m_event, t, window()); });
}

void EventBlockView::followResize(double dy)
{
    // The delta stops where a quarter hour is left, while the drawn height stops at
    // `kMinimumHeight`. With 48 pixels an hour and a block of 36, a pull of -40 is held at -24;
    // that would leave 12 pixels, so 18 are shown.
    m_resizeDelta = std::max(dy, m_hourHeight / 4 - m_blockHeight);
    resize(width(), int(std::lround(std::max(kMinimumHeight, m_blockHeight + m_resizeDelta))));
    update();
}

// Turns the pull into whole quarter hours. With 48 pixels an hour a step is 12, so 20 pixels round
// to two steps, and the end moves by 30 minutes or 1800 seconds.
void EventBlockView::finishResize(double dy)
{
    m_resizeDelta = 0;
    resize(width(), m_restHeight);
    update();
    const double step = m_hourHeight / 4;
    // Without a positive hour height there is no step to divide by.
    if (step <= 0)
        return;
    // The same lower bound as in `followResize`, so the result matches what the drag allowed.
    const double clamped = std::max(dy, step - m_blockHeight);
    const double minutes = step * double(TimelineMath::roundAway(clamped / step)) / m_hourHeight * 60;
    const qint64 seconds = std::llround(minutes * 60);
    if (seconds == 0)
        return;
    const QDateTime end = m_event.end.addSecs(seconds);
    write([this, end] { return EventBlockMoves::resizeTo(m_ports.blockEdits, m_event, end, window()); });
}

// A dragged block floats: above its neighbours, with a shadow and the label naming its target.
void EventBlockView::beginLift()
{
    // Taken before the first move; `followMove` and `endLift` both place the block from it.
    m_restPos = pos();
    m_above = nullptr;
    if (QWidget *column = parentWidget()) {
        const QObjectList &siblings = column->children();
        const qsizetype at = siblings.indexOf(this);
        // Qt keeps sibling widgets in stacking order, so the next one in the list lies directly
        // above this block. It has to be found before `raise()` changes that order. If the block
        // is not in the list, `at` is -1 and the loop does not run.
        for (qsizetype i = at + 1; i >= 1 && i < siblings.size(); ++i) {
            if (auto *sibling = qobject_cast<QWidget *>(siblings.at(i)); sibling && !sibling->isWindow()) {
                m_above = sibling;
                break;
            }
        }
        // A child of the column, so it can float outside the block's own bounds; later drags reuse
        // it.
        if (!m_dragLabel)
            m_dragLabel = new EventBlockDragLabel(column);
    }
    raise();
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    // The widget takes ownership of the effect, and setting a null one in `endLift` deletes it.
    setGraphicsEffect(shadow);
    if (m_dragLabel) {
        m_dragLabel->show();
        m_dragLabel->raise();
    }
}

void EventBlockView::endLift()
{
    setGraphicsEffect(nullptr);
    move(m_restPos);
    // Null when the block was already topmost or when that sibling has since been deleted; the
    // block then stays on top.
    if (m_above)
        stackUnder(m_above);
    if (m_dragLabel)
        m_dragLabel->hide();
    update();
}

void EventBlockView::placeDragLabel()
{
    if (!m_dragLabel)
        return;
    m_dragLabel->setText(dragLabelText());
    // The label shares the column's coordinates with the block, so this has to run after the block
    // has moved.
    m_dragLabel->floatAbove(QPoint(x() + width() / 2, y()));
    m_dragLabel->raise();
}

void EventBlockView::showPreview()
{
    // The pointer clears itself when the popover is deleted, so a second request does nothing only
    // while the first popover exists.
    if (m_preview)
        return;
    auto *view = new EventPreviewView(m_ports, m_event);
    // The popover belongs to the window, not to the block: a change in the preview rebuilds the
    // column's blocks, and the preview stays open through that.
    auto *popover = new Popover(view, QMargins(12, 12, 12, 12), 0, window());
    connect(view, &EventPreviewView::removed, popover, &QWidget::close);
    m_preview = popover;
    popover->showBeside(this, kPopoverGap);
}

void EventBlockView::showMovePickerSoon()
{
    m_moveTarget = DayCalendar::current().midnight(DayCalendar::current().dayOf(m_event.start));
    // With the block as context, the timer does not fire if the block is deleted during the delay.
    QTimer::singleShot(kMovePickerDelayMs, this, &EventBlockView::showMovePicker);
}

void EventBlockView::showMovePicker()
{
    if (m_movePicker)
        return;
    auto *picker = new BlockMovePicker(m_moveTarget, m_event.start);
    auto *popover = new Popover(picker, QMargins(16, 16, 16, 16), 0, window());
    // The popover hangs on the window and can outlive the block, so the handler below gets its own
    // copies and a guarded pointer instead of `this`.
    BlockEdits *edits = &m_ports.blockEdits;
    const platform::CalendarEvent event = m_event;
    QWidget *questions = window();
    QPointer<EventBlockView> self(this);
    connect(picker, &BlockMovePicker::moveRequested, popover,
        [edits, event, questions, self](const QDateTime &day) {
            QMessageBox *asked
                = EventBlockMoves::moveToDay(*edits, event, DayCalendar::current().dayOf(day), questions);
            if (self)
                self->m_question = asked;
        });
    // Bound to the block, unlike the handler above: the chosen day is stored in a member, which is
    // pointless once the block is gone.
    connect(picker->dayPicker(), &DayPicker::dateChanged, this,
        [this](const QDateTime &day) { m_moveTarget = day; });
    m_movePicker = popover;
    popover->showBeside(this, kPopoverGap);
    picker->moveButton()->setFocus();
}

void EventBlockView::moveToDay(const QDateTime &day)
{
    const QDate onDay = DayCalendar::current().dayOf(day);
    write([this, onDay] { return EventBlockMoves::moveToDay(m_ports.blockEdits, m_event, onDay, window()); });
}

void EventBlockView::moveToDay(int byAddingDays, const QDateTime &from)
{
    const DayCalendar calendar = DayCalendar::current();
    // Counts calendar days, not spans of 24 hours, so a clock change cannot shift the result. A
    // date that cannot be represented comes back invalid and nothing is written.
    const QDate day = calendar.dayOf(from).addDays(byAddingDays);
    if (!day.isValid())
        return;
    write([this, day] { return EventBlockMoves::moveToDay(m_ports.blockEdits, m_event, day, window()); });
}

// A write refreshes the planning, and a host may rebuild its blocks on that: this block may be
// gone when the write returns.
void EventBlockView::write(const std::function<QMessageBox *()> &change)
{
    // Set up before the change runs, as it is the only way to tell afterwards whether the members
    // may still be used.
    const QPointer<EventBlockView> self(this);
    QMessageBox *asked = change();
    if (self)
        self->m_question = asked;
}

} // namespace mirvo
