/*
 * Turns a requested start, end or day into a calendar write. Requests that are invalid or change
 * nothing are dropped first; the others go through withScope(), which either writes at once or
 * opens a question whose buttons do the writing. The question does not block the caller, so the
 * write may come long after the call returned. The block edits are captured by reference and must
 * still exist then.
 */
#include "ui/planning/blocks/EventBlockMoves.h"

#include "core/appstate/BlockEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "ui/style/PlainText.h"

#include <QMessageBox>
#include <QPushButton>

namespace mirvo {

using Span = platform::CalendarSpan;

QMessageBox *EventBlockMoves::moveTo(
    BlockEdits &edits, const Event &event, const QDateTime &newStart, QWidget *parent)
{
    if (!newStart.isValid() || newStart == event.start)
        return nullptr;
    return withScope(edits, event, parent,
        [&edits, event, newStart](Span span) { edits.moveEvent(event, newStart, span); });
}

QMessageBox *EventBlockMoves::resizeTo(
    BlockEdits &edits, const Event &event, const QDateTime &newEnd, QWidget *parent)
{
    if (!newEnd.isValid() || newEnd == event.end)
        return nullptr;
    return withScope(
        edits, event, parent, [&edits, event, newEnd](Span span) { edits.resizeEvent(event, newEnd, span); });
}

QMessageBox *EventBlockMoves::moveToDay(BlockEdits &edits, const Event &event, QDate day, QWidget *parent)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime midnight = calendar.midnight(day);
    if (!midnight.isValid())
        return nullptr;
    // Puts the event's time of day on the wanted day: Monday 09:00 moved to Thursday becomes
    // Thursday 09:00. Choosing the day it is already on gives the same start, which moveTo()
    // drops.
    const QDateTime start = calendar.combine(midnight, event.start);
    // If the clock change pushes the time into another day, the move is given up rather than
    // landing on a day nobody chose.
    if (calendar.dayOf(start) != day)
        return nullptr;
    return moveTo(edits, event, start, parent);
}

QMessageBox *EventBlockMoves::withScope(
    BlockEdits &edits, const Event &event, QWidget *parent, const std::function<void(Span)> &write)
{
    if (!event.hasRecurrenceRules() || !edits.isEditable(event)) {
        // Outside the target calendar the block edits refuse and says so.
        write(Span::ThisEvent);
        return nullptr;
    }
    const QString title = event.title.isEmpty() ? QStringLiteral("?") : event.title;
    auto *box = new QMessageBox(QMessageBox::Question, L("Change repeating event \"%@\"?", title),
        L("\"%@\" repeats. Change only this occurrence, or this and all later ones?", title),
        QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    PlainText::plain(*box);
    // Captures a copy of the write function, because the reference passed in may point to a
    // temporary that is gone once this method returns.
    const auto offer = [box, write](const QString &text, Span span) {
        QPushButton *button = box->addButton(text, QMessageBox::AcceptRole);
        QObject::connect(button, &QPushButton::clicked, box, [write, span] { write(span); });
    };
    offer(L("Only this occurrence"), Span::ThisEvent);
    offer(L("All future occurrences"), Span::FutureEvents);
    // Cancel has no handler, so it and Escape close the question without writing.
    box->setEscapeButton(box->addButton(L("Cancel"), QMessageBox::RejectRole));
    box->open();
    return box;
}

} // namespace mirvo
