#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include "ui/kit/DurationRow.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace mirvo {

class BlockEdits;
class ApplyCancelRow;
struct EventPreviewFields;

// The time popover: a start time and a duration, written on Apply.
// The preview owns the event and the fields; the popover fills its drafts when it is built and
// tells the preview when the shown fields changed and when it wants to close.
class EventTimePopover : public QWidget
{
    Q_OBJECT
public:
    EventTimePopover(BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields,
        QWidget *parent = nullptr);

    // Starts the event at the chosen hour and minute of the shown start's day and gives it the
    // chosen duration.
    void applyTime();

    QTimeEdit *startEdit() const { return m_startEdit; }
    const QList<QPushButton *> &presetButtons() const { return m_duration->presetButtons(); }
    QSpinBox *durationStepper() const { return m_duration->stepper(); }
    QLabel *durationLabel() const { return m_duration->label(); }
    ApplyCancelRow *buttons() const { return m_buttons; }
    // Whether a preset button shows the coral tint of the chosen duration.
    static bool isTinted(const QPushButton *preset) { return DurationRow::isTinted(preset); }

signals:
    void fieldsChanged();
    void closeRequested();

private:
    QWidget *startRow();

    BlockEdits &m_edits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    QTimeEdit *m_startEdit = nullptr;
    DurationRow *m_duration = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
