#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/EventPorts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QPushButton;

namespace mirvo {

// The row of actions that ends the event preview: a quiet Delete or Unschedule, Record, and the
// main button that joins the meeting, opens the event's note or task, or creates a meeting note.
// Deleting and unscheduling ask first; the preview owns those questions.
//
// One row when it fits the width; otherwise Record and the main buttons at the trailing edge with
// the quiet action below them. The buttons are decided from the calendar and the index when the footer is
// built and again when the index publishes other event notes, so "Create note" becomes "Open note" once the
// note is there.
class EventActionsFooter : public QWidget
{
    Q_OBJECT
public:
    EventActionsFooter(
        const EventPorts &ports, const platform::CalendarEvent &event, QWidget *parent = nullptr);

    // Whether the actions stand in one row at the current width.
    bool isOneRow() const { return m_oneRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void deleteRequested();
    void unscheduleRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void arrange(bool oneRow);
    // The narrowest width at which the one row fits.
    int oneRowWidth() const;
    // The width of the record and main buttons side by side.
    int trailingWidth() const;
    int rowHeight() const;
    QPushButton *addButton(const QString &text, bool prominent);

    EventPorts m_ports;
    platform::CalendarEvent m_event;
    QPointer<QAbstractButton> m_quiet;
    QList<QPointer<QAbstractButton>> m_trailing; // the record action, then the main ones
    bool m_oneRow = true;
};

} // namespace mirvo
