#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/RecurrenceRule.h"
#include "ui/planning/EventPorts.h"
#include "ui/planning/EventPreviewFields.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace mirvo {

class EventActionsFooter;
class EventPreviewChips;
class EventPreviewHeader;

// One calendar event, changed in place when it is a time block of the target calendar and shown
// read-only otherwise: the header, the row of values, the attendees, the invitation and the
// actions. It copies the event into its fields once, when it is first shown; a host that shows
// another event makes a new preview. Every change goes through the block edits.
class EventPreviewView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    // Longer invitations are cut to four lines until "more" is pressed.
    static constexpr int kShortInvitation = 220;

    EventPreviewView(
        const EventPorts &ports, const platform::CalendarEvent &event, QWidget *parent = nullptr);
    ~EventPreviewView() override;

    const platform::CalendarEvent &event() const { return *m_event; }
    EventPreviewFields &fields() { return *m_fields; }

    QStringList attendees() const;
    std::optional<platform::RecurrenceRule> customRule() const;
    std::optional<QString> invitation() const;

    EventPreviewHeader *header() const { return m_header; }
    EventPreviewChips *chips() const { return m_chips; }
    QWidget *attendeeBlock() const { return m_attendeeBlock; }
    QLabel *attendeeText() const { return m_attendeeText; }
    QWidget *invitationBlock() const { return m_invitationBlock; }
    QLabel *invitationText() const { return m_invitationText; }
    QPushButton *moreButton() const { return m_more; }
    bool showsFullInvitation() const { return m_showFullNotes; }

    // Asks before the block goes: for a series, this occurrence or all later ones. The answer
    // arrives through the dialog's buttons; the dialog is open until then. The question belongs to
    // the window the preview's pop-up was opened from and outlives the preview.
    void confirmDelete();
    // Asks before a task's block leaves the calendar; the task stays in its note.
    void confirmUnschedule();
    // The question that is open now, if any.
    QMessageBox *openQuestion() const { return m_question; }

    // Draws the header and the values again from the event, its task and the fields.
    void redraw();

    // The width is fixed, so the height is the one the wrapped texts need at that width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The block left the calendar through one of the questions: there is nothing more to show.
    void removed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mirror();
    QWidget *buildAttendees();
    QWidget *buildInvitation();
    void showInvitation();
    QMessageBox *ask(const QString &title, const QString &message);
    // The window that holds the questions: the preview's own, or the one under its pop-up.
    QWidget *questionHost() const;

    EventPorts m_ports;
    // Kept apart from the widgets so that their references stay put.
    std::unique_ptr<platform::CalendarEvent> m_event;
    std::unique_ptr<EventPreviewFields> m_fields;
    bool m_mirrored = false;
    bool m_showFullNotes = false;
    EventPreviewHeader *m_header;
    EventPreviewChips *m_chips;
    QWidget *m_attendeeBlock = nullptr;
    QLabel *m_attendeeText = nullptr;
    QWidget *m_invitationBlock = nullptr;
    QLabel *m_invitationText = nullptr;
    QPushButton *m_more = nullptr;
    EventActionsFooter *m_footer;
    QPointer<QMessageBox> m_question;
};

} // namespace mirvo
