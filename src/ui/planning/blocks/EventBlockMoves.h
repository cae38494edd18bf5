#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarSpan.h"

#include <QDate>
#include <QDateTime>

#include <functional>

class QMessageBox;
class QWidget;

namespace mirvo {

class BlockEdits;

// The calendar writes of a block's gestures and menu. A single event is written at once; for an
// occurrence of a series the user is first asked whether the change is for this occurrence only
// or for it and every later one. The question holds its own copy of the event, so it stays
// answerable when the block it came from is rebuilt meanwhile.
class EventBlockMoves
{
public:
    using Event = platform::CalendarEvent;

    // Each returns the open question, or nothing when it wrote (or refused) at once.
    static QMessageBox *moveTo(
        BlockEdits &edits, const Event &event, const QDateTime &newStart, QWidget *parent);
    static QMessageBox *resizeTo(
        BlockEdits &edits, const Event &event, const QDateTime &newEnd, QWidget *parent);
    // To the day at the event's time of day (a time the clock skips that day becomes the first
    // after the gap); nothing when the day cannot be formed.
    static QMessageBox *moveToDay(BlockEdits &edits, const Event &event, QDate day, QWidget *parent);

private:
    static QMessageBox *withScope(BlockEdits &edits, const Event &event, QWidget *parent,
        const std::function<void(platform::CalendarSpan)> &write);
};

} // namespace mirvo
