#pragma once

#include "ui/planning/PlanningPorts.h"

#include <QWidget>

namespace mirvo {

class TaskListsView;

// The planning panel beside the note: the task lists above, the day timeline below, or the
// calendar setup card in its place while no calendar is ready for time blocks. Follows the
// calendar's readiness as it changes.
class PlanningPane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListsMin = 120;
    static constexpr int kListsMax = 240;

    explicit PlanningPane(const PlanningPorts &ports, QWidget *parent = nullptr);

    TaskListsView &taskLists() { return *m_lists; }
    // The day timeline or the scroll area holding the setup card.
    QWidget *calendarPart() const { return m_calendar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void fitLists();

    PlanningPorts m_ports;
    TaskListsView *m_lists;
    QWidget *m_calendar = nullptr;
    bool m_showsTimeline = false;
};

} // namespace mirvo
