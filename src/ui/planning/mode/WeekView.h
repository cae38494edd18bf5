#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/PlanningPorts.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QTimer>
#include <QWidget>

class QScrollArea;
class QToolButton;

namespace mirvo {

class TimelineModel;
class WeekDayColumn;
class WeekGrid;
struct CalendarSlot;

// The week calendar of planning mode: Monday to Sunday over the hours 6 to 22, each day's timed
// events as blocks side by side where they overlap, today tinted with a line at the current time.
// A task dropped on a day becomes a time block at the quarter hour under the pointer, a range drawn
// on a day opens the new-task sheet, a day's header opens its daily note. The week's events are
// read once per load and kept here; they are read again when the week changes, when the timeline
// announces a refresh, after a drop and after the sheet closes.
class WeekView : public QWidget
{
    Q_OBJECT
public:
    WeekView(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent = nullptr);

    static QDate startOfWeek(QDate day);

    QDate weekStart() const { return m_weekStart; }
    QString weekLabel() const;
    // Moves the shown week by a number of days and loads it.
    void shift(int days);
    void showCurrentWeek();
    // Reads the week's events and lays them out.
    void load();

    double columnWidth() const;
    WeekDayColumn *column(int index) const;
    QToolButton *dayHeader(int index) const { return m_dayHeaders.value(index); }
    QToolButton *weekButton() const { return m_weekButton; }
    const QMap<QString, QList<platform::CalendarEvent>> &eventsByDay() const { return m_eventsByDay; }
    // A burst of new widths is under way: the blocks keep their width until it rests.
    bool resizing() const { return m_resizeRest.isActive(); }
    // How often the events were read (tests).
    int loadCount() const { return m_loads; }

signals:
    // After every placement of the blocks (a load, or a relayout for a new width).
    void laidOut();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *header();
    QWidget *dayHeaderRow();
    // Places the loaded events at the width the grid has now.
    void relayout();
    void dropTask(const QString &token, const QDateTime &start);
    void openSheet(const CalendarSlot &slot);

    PlanningPorts m_ports;
    TimelineModel &m_timeline;
    QDate m_weekStart;
    QMap<QString, QList<platform::CalendarEvent>> m_eventsByDay;
    QToolButton *m_weekButton = nullptr;
    QWidget *m_dayRow = nullptr;
    QList<QToolButton *> m_dayHeaders;
    QScrollArea *m_scroll = nullptr;
    WeekGrid *m_grid = nullptr;
    // A window being resized sends a stream of new widths: the blocks are placed again once it
    // rests, and keep their width until then.
    QTimer m_resizeRest;
    int m_loads = 0;
};

} // namespace mirvo
