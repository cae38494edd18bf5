#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/PlanningPorts.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QWidget>

class QToolButton;

namespace mirvo {

class MonthDayCell;
class MonthGrid;
class TimelineModel;

// The month page of planning mode: the month as weeks from Monday, each day listing as many of
// its timed events as fit and counting the rest. A planning surface without times: a task dropped
// on a day gets that day as its date (or its block moves there); a double click on a day opens its
// daily note. The month's events are read once per load and kept here; they are read again on
// paging, when the timeline announces a refresh and after a drop.
class MonthView : public QWidget
{
    Q_OBJECT
public:
    MonthView(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent = nullptr);

    static QDate startOfMonth(QDate day);

    QDate monthStart() const { return m_monthStart; }
    QString title() const;
    void shift(int months);
    void showCurrentMonth();
    void load();

    // One entry per grid cell, none for a blank one.
    const QList<MonthDayCell *> &cells() const;
    MonthDayCell *cell(QDate day) const;
    QToolButton *titleButton() const { return m_titleButton; }
    QStringList weekdayTitles() const;
    int loadCount() const { return m_loads; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *header();
    QWidget *weekdayRow();
    // Hands each cell the lines of its day.
    void fillCells();
    void dropTask(const QString &token, QDate day);

    PlanningPorts m_ports;
    TimelineModel &m_timeline;
    QDate m_monthStart;
    QMap<QString, QList<platform::CalendarEvent>> m_eventsByDay;
    QToolButton *m_titleButton = nullptr;
    QList<QWidget *> m_weekdays;
    MonthGrid *m_grid = nullptr;
    int m_loads = 0;
};

} // namespace mirvo
