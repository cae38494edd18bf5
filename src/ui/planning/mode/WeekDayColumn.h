#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/EventPorts.h"
#include "ui/tasks/CalendarSlot.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

namespace mirvo {

class EventBlockView;
class SlotDragLayer;

// One day of the week view: the today tint, the hairline at its left edge and the now line
// behind the slot layer, the day's event blocks in front. Takes dropped task tokens. Blocks are
// kept across placements while their event still reads the same, so that a reload that changed
// nothing creates no widget.
class WeekDayColumn : public QWidget
{
    Q_OBJECT
public:
    WeekDayColumn(const EventPorts &ports, QWidget *parent = nullptr);

    // Lays the day's events out at the column's width. `events` must outlive the next call.
    void place(QDate day, bool today, const QList<platform::CalendarEvent> &events, double width);

    QDate day() const { return m_day; }
    const QDateTime &dayStart() const { return m_dayStart; }
    bool isToday() const { return m_today; }
    SlotDragLayer *slotLayer() const { return m_slots; }
    // The blocks in the order of the layout (by start).
    const QList<EventBlockView *> &blocks() const { return m_order; }
    // How many blocks the last placement had to create (the rest were reused).
    int createdByLastPlacement() const { return m_created; }

    // What a drop of this text at that height does: true when it was a task token and was handed
    // on as taskDropped.
    bool dropText(const QString &text, double y);

signals:
    void taskDropped(const QString &token, const QDateTime &start);
    void slotPicked(const mirvo::CalendarSlot &slot);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    EventPorts m_ports;
    QDate m_day;
    QDateTime m_dayStart;
    bool m_today = false;
    SlotDragLayer *m_slots = nullptr;
    QHash<QString, EventBlockView *> m_blocks;
    QList<EventBlockView *> m_order;
    int m_created = 0;
};

} // namespace mirvo
