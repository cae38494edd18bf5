/*
 * Stacks the task lists, a divider and one exchangeable calendar widget. The constructor builds
 * the fixed parts and calls follow() once; after that either calendar signal calls it again, and
 * it swaps the lower widget only if readiness differs from m_showsTimeline. Resizing sets the
 * height of the lists alone, and the layout gives the calendar what is left.
 */
#include "ui/planning/timeline/PlanningPane.h"

#include "core/appstate/AppState.h"
#include "ui/kit/Divider.h"
#include "ui/planning/timeline/DayTimeline.h"
#include "ui/settings/CalendarSetupCard.h"
#include "ui/tasks/lists/TaskListsView.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

PlanningPane::PlanningPane(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_lists(new TaskListsView(state, this))
{
    setObjectName(QStringLiteral("planningPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_lists->setFixedHeight(kListsMin);
    layout->addWidget(m_lists);
    layout->addWidget(makeDivider(this));
    connect(&m_state, &AppState::calendarAccessChanged, this, &PlanningPane::follow);
    connect(&m_state, &AppState::targetCalendarChanged, this, &PlanningPane::follow);
    // Comes after the lists and the divider are in the layout, because follow() appends the
    // calendar at the end.
    follow();
}

void PlanningPane::follow()
{
    const bool ready = m_state.calendarReady();
    // The test of m_calendar lets the first call through: m_showsTimeline starts as false, so
    // without it a calendar that is not ready would count as already shown.
    if (m_calendar && ready == m_showsTimeline)
        return;
    // Later: the setup card itself may be what just chose the target calendar.
    if (m_calendar) {
        m_calendar->hide();
        layout()->removeWidget(m_calendar);
        m_calendar->deleteLater();
    }
    m_showsTimeline = ready;
    if (ready) {
        m_calendar = new DayTimeline(m_state, m_state.timeline(), this);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("calendarSetupScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidget(new CalendarSetupCard(m_state, m_state.calendar(), scroll));
        m_calendar = scroll;
    }
    // The cast holds because the constructor installed a QVBoxLayout; QLayout's own addWidget
    // takes no stretch factor.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_calendar, 1);
}

void PlanningPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLists();
}

// A pane 600 pixels high gives the lists 240, one of 400 gives 200 and one of 200 gives 120.
void PlanningPane::fitLists()
{
    // The lists take half the height, but no less than 120 and no more than 240 pixels; the
    // calendar takes the rest.
    m_lists->setFixedHeight(std::clamp(height() / 2, kListsMin, kListsMax));
}

} // namespace mirvo
