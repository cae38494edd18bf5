#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/EventPorts.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QWidget>

namespace mirvo {

class WeekDayColumn;

// The scrolling part of the week view: the hour rows with their labels in the gutter and the seven
// day columns over them, one grid high (704 pixels).
class WeekGrid : public QWidget
{
    Q_OBJECT
public:
    WeekGrid(const EventPorts &ports, QWidget *parent = nullptr);

    // Places the week's days at the given column width; `eventsByDay` ("yyyy-MM-dd" → the day's
    // events by start) must outlive the next call.
    void place(QDate weekStart, QDate today, const QMap<QString, QList<platform::CalendarEvent>> &eventsByDay,
        double columnWidth);
    const QList<WeekDayColumn *> &columns() const { return m_columns; }
    double columnWidth() const { return m_columnWidth; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<WeekDayColumn *> m_columns;
    double m_columnWidth = 0;
};

} // namespace mirvo
