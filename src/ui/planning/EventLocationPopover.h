#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace mirvo {

class BlockEdits;
class ApplyCancelRow;
struct EventPreviewFields;

// The location popover: a text field with Remove, Cancel and Apply; a location change reaches only this
// occurrence. The preview owns the event and the fields; the popover fills its drafts when it is built and
// tells the preview when the shown fields changed and when it wants to close.
class EventLocationPopover : public QWidget
{
    Q_OBJECT
public:
    EventLocationPopover(BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields,
        QWidget *parent = nullptr);

    // Writes the typed location, spaces and tabs around it dropped; an empty one removes it.
    void applyLocation();

    QLineEdit *field() const { return m_field; }
    // None while the preview shows no location.
    QPushButton *removeButton() const { return m_remove; }
    ApplyCancelRow *buttons() const { return m_buttons; }

signals:
    void fieldsChanged();
    void closeRequested();

private:
    BlockEdits &m_edits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    QLineEdit *m_field = nullptr;
    QPushButton *m_remove = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
