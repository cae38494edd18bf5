#pragma once

#include "ui/planning/PlanningPorts.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace mirvo {

class CalendarSetupCard;
class MonthView;
class WeekView;

// Planning mode's detail column: a Week/Month switch over the chosen calendar view, or, until the
// calendar is ready for time blocks, the calendar setup card alone at the top left. Each switch
// makes a fresh view, which starts at the current week or month.
class PlanningDetail : public QWidget
{
    Q_OBJECT
public:
    enum class CalendarTab { week, month };

    PlanningDetail(const PlanningPorts &ports, CalendarTab calendarTab, QWidget *parent = nullptr);

    CalendarTab calendarTab() const { return m_tab; }
    void setCalendarTab(CalendarTab tab);
    QAbstractButton *tabButton(CalendarTab tab) const;

    // What is shown now; none for the parts that are not.
    WeekView *weekView() const { return m_week; }
    MonthView *monthView() const { return m_month; }
    CalendarSetupCard *setupCard() const { return m_card; }

private:
    // Builds the content for the calendar's readiness as it is now.
    void rebuild();
    void followReadiness();
    QWidget *calendarContent();
    QWidget *tabRow(QWidget *parent);
    void showTab();

    PlanningPorts m_ports;
    CalendarTab m_tab;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    bool m_shownReady = false;
    QButtonGroup *m_tabs = nullptr;
    QVBoxLayout *m_viewSlot = nullptr;
    QWidget *m_view = nullptr;
    WeekView *m_week = nullptr;
    MonthView *m_month = nullptr;
    CalendarSetupCard *m_card = nullptr;
};

} // namespace mirvo
