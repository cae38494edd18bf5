/*
 * Edits a start and a duration in the draft's working copies and leaves the task's own time alone
 * until Apply calls applyTime(). "No time" calls clearTime() instead, and Cancel only asks to
 * close. Both changes reach the draft before changed() goes out, and closeRequested() follows
 * last.
 */
#include "ui/tasks/sheet/NewTaskTimePopover.h"
#include "ui/kit/StartTimeRow.h"

#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/style/Slate.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mirvo {

NewTaskTimePopover::NewTaskTimePopover(NewTaskDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(startRow());
    // Quarter hours up to eight hours; a longer configured default shows as it is until stepped.
    m_duration = new DurationRow(kStep, kLongest, kStep, this);
    // Set before the connection, so showing the stored duration is not taken for an edit.
    m_duration->setMinutes(m_draft.draftDuration);
    connect(m_duration, &DurationRow::minutesChanged, this,
        [this](qint64 minutes) { m_draft.draftDuration = minutes; });
    column->addWidget(m_duration);
    m_buttons = new ApplyCancelRow(
        [this] {
            m_draft.applyTime();
            emit changed();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    if (m_draft.useTime) {
        m_noTime = plainSlateButton(L("No time"), m_buttons);
        connect(m_noTime, &QPushButton::clicked, this, [this] {
            m_draft.clearTime();
            emit changed();
            emit closeRequested();
        });
        m_buttons->addLeading(m_noTime);
    }
    column->addWidget(m_buttons);
    setFocusProxy(m_startEdit);
}

QWidget *NewTaskTimePopover::startRow()
{
    const DayCalendar calendar = DayCalendar::current();
    // Shown in the calendar's zone: 08:00 UTC reads 10:00 where the zone is two hours ahead. The
    // call is handed m_startEdit to fill, which the connection below and the focus proxy need.
    QWidget *row = startTimeRow(m_draft.draftStart.toTimeZone(calendar.zone()).time(), m_startEdit, this);
    connect(m_startEdit, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // Only the hour and the minute count; the line and the series read them back on the day.
        const DayCalendar cal = DayCalendar::current();
        // Keeps the day and replaces the time: 14 May 09:00 with 10:30 entered becomes 14 May
        // 10:30.
        m_draft.draftStart = platform::LocalTime::at(cal.dayOf(m_draft.draftStart), time, cal.zone());
    });
    return row;
}

} // namespace mirvo
