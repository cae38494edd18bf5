#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace mirvo {

class BlockEdits;
class ConfigPort;
class TaskLineEdits;
struct EventPreviewFields;

// The event preview's first row: the linked task's checkbox or the event's colour bar, the title
// (a field for a block of the target calendar, text otherwise) and a line that says where the
// event comes from or when it is. The preview owns the event and the fields.
class EventPreviewHeader : public QWidget
{
    Q_OBJECT
public:
    EventPreviewHeader(ConfigPort &config, BlockEdits &edits, TaskLineEdits &taskEdits,
        platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent = nullptr);

    // Shows the event, its task and the fields as they are now.
    void redraw();
    // Saves the typed title when it is new and the block may be changed; otherwise puts the stored
    // title back into the field.
    void commitTitle();

    QToolButton *checkbox() const { return m_checkbox; }
    QFrame *colorBar() const { return m_colorBar; }
    QLineEdit *titleField() const { return m_titleField; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *subline() const { return m_subline; }

signals:
    void fieldsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSubline();
    // The event as the store has it now, after this preview changed it.

    ConfigPort &m_config;
    BlockEdits &m_edits;
    TaskLineEdits &m_taskEdits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    QToolButton *m_checkbox;
    QWidget *m_barRoom;
    QFrame *m_colorBar;
    QLineEdit *m_titleField;
    QLabel *m_titleText;
    QLabel *m_subline;
    QString m_sublineText;
};

} // namespace mirvo
