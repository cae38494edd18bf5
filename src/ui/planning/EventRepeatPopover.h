#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace mirvo {

class BlockEdits;
class ApplyCancelRow;
struct EventPreviewFields;

// The repeat popover: the repetition and an optional last day, written for this and all later occurrences on
// Apply. The preview owns the event and the fields; the popover fills its drafts when it is built and tells
// the preview when the shown fields changed and when it wants to close.
class EventRepeatPopover : public QWidget
{
    Q_OBJECT
public:
    EventRepeatPopover(BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields,
        QWidget *parent = nullptr);

    // Writes the chosen repetition (or, for a pattern only the Calendar app knows, its new end)
    // from this occurrence on, never for this occurrence alone.
    void applyRepeat();

    // The picker of the five repetitions; none for a custom pattern, which shows customRuleText.
    QComboBox *repeatPicker() const { return m_picker; }
    QLabel *customRuleText() const { return m_customText; }
    QCheckBox *endsOn() const { return m_endsOn; }
    QDateEdit *lastDay() const { return m_lastDay; }
    // None for an event that does not repeat yet.
    QLabel *futureNote() const { return m_note; }
    ApplyCancelRow *buttons() const { return m_buttons; }

signals:
    void fieldsChanged();
    void closeRequested();

private:
    void fillDrafts();
    QWidget *pickerRow();
    QWidget *endRows();
    void updateShown();

    BlockEdits &m_edits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    bool m_custom = false;
    QComboBox *m_picker = nullptr;
    QLabel *m_customText = nullptr;
    QWidget *m_endRows = nullptr;
    QCheckBox *m_endsOn = nullptr;
    QWidget *m_lastDayRow = nullptr;
    QDateEdit *m_lastDay = nullptr;
    QLabel *m_note = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
