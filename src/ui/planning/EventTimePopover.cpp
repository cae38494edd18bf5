/*
 * Edits the start time and the duration of one event. Both are kept as drafts in the shared fields
 * until Apply combines them into a new start and end, saves these and asks to close. Cancel asks
 * to close without touching the shown times. The day itself cannot be changed here: it is taken
 * from the current start.
 */
#include "ui/planning/EventTimePopover.h"
#include "ui/kit/StartTimeRow.h"

#include "core/appstate/BlockEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/SeriesScopePicker.h"
#include "ui/style/Slate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mirvo {

EventTimePopover::EventTimePopover(
    BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_edits(edits)
    , m_event(event)
    , m_fields(fields)
{
    // Set before the rows are built, because those read their first values from the drafts. This
    // also drops anything left from an earlier, cancelled edit.
    m_fields.draftStart = m_fields.start;
    m_fields.draftDuration = m_fields.durationMinutes();
    setFixedWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(startRow());
    m_duration = new DurationRow(5, 600, 5, this);
    // Set before the signal is connected, so filling the row does not write back into the draft.
    m_duration->setMinutes(m_fields.draftDuration);
    connect(m_duration, &DurationRow::minutesChanged, this,
        [this](qint64 minutes) { m_fields.draftDuration = int(minutes); });
    column->addWidget(m_duration);
    if (m_event.hasRecurrenceRules())
        column->addWidget(new SeriesScopePicker(m_fields, this));
    m_buttons = new ApplyCancelRow(
        [this] {
            applyTime();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    column->addWidget(m_buttons);
}

QWidget *EventTimePopover::startRow()
{
    const DayCalendar calendar = DayCalendar::current();
    // The call also supplies m_startEdit, so it has to come before the connection below.
    QWidget *row = startTimeRow(m_fields.draftStart.toTimeZone(calendar.zone()).time(), m_startEdit, this);
    connect(m_startEdit, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // Only the hour and the minute count, read back by combine(). On a day whose clock skips
        // that reading the day before holds it (the clocks never change on two days running).
        const DayCalendar cal = DayCalendar::current();
        const QDate day = cal.dayOf(m_fields.start);
        QDateTime draft = platform::LocalTime::at(day, time, cal.zone());
        // If the clock jumps from 02:00 to 03:00, a typed 02:30 does not exist that day and does
        // not come back unchanged; the draft then takes 02:30 from the day before.
        if (draft.toTimeZone(cal.zone()).time() != time)
            draft = platform::LocalTime::at(day.addDays(-1), time, cal.zone());
        m_fields.draftStart = draft;
    });
    return row;
}

void EventTimePopover::applyTime()
{
    const DayCalendar calendar = DayCalendar::current();
    // Needs the old start for the day, so the fields are overwritten only further down.
    const QDateTime newStart = calendar.combine(m_fields.start, m_fields.draftStart);
    // Adds elapsed time, not clock time: 60 minutes from 01:30 end at 03:30 when the clock skips
    // an hour at 02:00.
    const QDateTime newEnd = newStart.addSecs(qint64(m_fields.draftDuration) * 60);
    // The next edit in this preview starts from what was saved: a split series is a new one.
    if (auto saved = m_edits.updateEventDetails(m_event, m_fields.titleForChange(m_event), newStart, newEnd,
            std::nullopt, m_fields.span, std::nullopt))
        m_event = std::move(*saved);
    m_fields.start = newStart;
    m_fields.end = newEnd;
    emit fieldsChanged();
}

} // namespace mirvo
