#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QPushButton;

namespace mirvo {

class BlockEdits;
class DayPicker;
struct EventPreviewFields;

// The date popover: quick days and a month calendar; every pick moves the event at once, keeping its time of
// day and length. The preview owns the event and the fields; the popover fills its drafts when it is built
// and tells the preview when the shown fields changed and when it wants to close.
class EventDatePopover : public QWidget
{
    Q_OBJECT
public:
    EventDatePopover(BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields,
        QWidget *parent = nullptr);

    // Moves the event to the day at the shown start's hour and minute, keeping its exact length,
    // with the series scope chosen at this moment.
    void applyDate(const QDateTime &day);

    const QList<QPushButton *> &quickDayButtons() const { return m_quickDays; }
    DayPicker *dayPicker() const { return m_picker; }

signals:
    void fieldsChanged();
    void closeRequested();

private:
    BlockEdits &m_edits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    QList<QPushButton *> m_quickDays;
    DayPicker *m_picker = nullptr;
};

} // namespace mirvo
