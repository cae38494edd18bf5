#pragma once

#include "ui/planning/PlanningPorts.h"
#include "ui/tasks/CalendarSlot.h"

#include <QDate>
#include <QSize>
#include <QWidget>

class QScrollArea;

namespace mirvo {

class AllDayBand;
class DayTimelineHeader;
class HourGrid;
class TimelineModel;

// One day of the calendar as an hour grid: the header that switches the day, the band of all-day
// and day-long events, and the scrolling grid with the blocks, the now line, the slot layer and the
// drop target for tasks. The day and its events come from the shared timeline model; every change
// goes through the ports.
class DayTimeline : public QWidget
{
    Q_OBJECT
public:
    DayTimeline(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent = nullptr);

    // Moves the shown day by whole calendar days.
    void shift(int days);
    // Shows today and refreshes its events, also when today is shown already.
    void showToday();

    DayTimelineHeader &header() { return *m_header; }
    AllDayBand &band() { return *m_band; }
    HourGrid &hourGrid() { return *m_hours; }
    QScrollArea &scrollArea() { return *m_scroll; }
    // Layouts done so far (tests: resizing within one turn of the loop lays out once).
    int layoutCount() const { return m_layoutCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void markDirty();
    // The version moved on: at the next layout, only the now line and the ended blocks follow the
    // time, unless something else changed too.
    void markTimeMoved();
    void scheduleLayout();
    void layOut();
    void scheduleScroll();
    void openSheet(const CalendarSlot &slot);
    QDateTime now() const;

    PlanningPorts m_ports;
    TimelineModel &m_timeline;
    DayTimelineHeader *m_header;
    AllDayBand *m_band;
    QWidget *m_bandDivider;
    QScrollArea *m_scroll;
    HourGrid *m_hours;
    bool m_dirty = true;
    bool m_timeMoved = false;
    bool m_layoutQueued = false;
    bool m_scrollWanted = true;
    QDate m_laidOutDate;
    QDate m_headerToday;
    QSize m_laidOutSize;
    int m_layoutCount = 0;
};

} // namespace mirvo
