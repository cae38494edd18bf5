/*
 * Swaps one content widget for another as the calendar becomes ready or stops being so. rebuild
 * discards the old content and makes either the setup card or, through calendarContent, a tab row
 * above a slot that showTab fills with a view. m_tab is kept apart from the content, so the chosen
 * tab survives a spell of the setup card. The pointers to the parts are null while their part is
 * not shown, and tabButton and setCalendarTab rely on that.
 */
#include "ui/planning/mode/PlanningDetail.h"
#include "ui/kit/Divider.h"

#include "core/appstate/AppState.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "ui/planning/mode/MonthView.h"
#include "ui/planning/mode/WeekView.h"
#include "ui/settings/CalendarSetupCard.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kSwitchWidth = 180;
} // namespace

PlanningDetail::PlanningDetail(AppState &state, CalendarTab calendarTab, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_tab(calendarTab)
{
    setObjectName(QStringLiteral("planningDetail"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
    // Queued: the setup card's own button can be what made the calendar ready, and the card goes.
    connect(&m_state, &AppState::calendarAccessChanged, this, &PlanningDetail::followReadiness,
        Qt::QueuedConnection);
    connect(&m_state, &AppState::targetCalendarChanged, this, &PlanningDetail::followReadiness,
        Qt::QueuedConnection);
}

void PlanningDetail::followReadiness()
{
    // Either signal can arrive without readiness having changed; the comparison then keeps the
    // present view and the period it is paged to.
    if (m_state.calendarReady() != m_shownReady)
        rebuild();
}

void PlanningDetail::rebuild()
{
    PerfSpan span("viewQuorvelDetail");
    if (m_content) {
        // Hiding takes the old content out of the layout's reckoning at once, though it lives on
        // until the event loop deletes it.
        m_content->hide();
        m_content->deleteLater();
    }
    // These point into the content that is going. m_view has to be null before calendarContent
    // calls showTab, which would otherwise take the old view for the one to replace.
    m_week = nullptr;
    m_month = nullptr;
    m_card = nullptr;
    m_view = nullptr;
    m_tabs = nullptr;
    m_viewSlot = nullptr;
    m_shownReady = m_state.calendarReady();
    if (m_shownReady) {
        m_content = calendarContent();
    } else {
        m_content = new QWidget(this);
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        m_card = new CalendarSetupCard(m_state, m_state.calendar(), m_content);
        // The alignment leaves the card at its own size instead of stretching it across the
        // column.
        column->addWidget(m_card, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(1);
    }
    m_layout->addWidget(m_content, 1);
}

QWidget *PlanningDetail::calendarContent()
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabRow(content));
    column->addWidget(makeDivider(content));
    m_viewSlot = new QVBoxLayout;
    m_viewSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_viewSlot, 1);
    // The slot is part of the content's layout by now, so the view added to it becomes a child of
    // the content and goes with it at the next rebuild.
    showTab();
    return content;
}

QWidget *PlanningDetail::tabRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    // The switch carries no title: its two labels say enough.
    auto *segments = new QWidget(row);
    segments->setObjectName(QStringLiteral("calendarTabSwitch"));
    segments->setFixedWidth(kSwitchWidth);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_tabs = new QButtonGroup(row);
    m_tabs->setExclusive(true);
    for (CalendarTab tab : { CalendarTab::week, CalendarTab::month }) {
        auto *button = new QPushButton(tab == CalendarTab::week ? L("Week") : L("Month"), segments);
        button->setCheckable(true);
        button->setChecked(tab == m_tab);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The enum's value is the button's id, week 0 and month 1, so a clicked id can be cast
        // straight back and tabButton can look a button up.
        m_tabs->addButton(button, int(tab));
        segmentRow->addWidget(button);
    }
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { setCalendarTab(CalendarTab(id)); });
    layout->addWidget(segments);
    layout->addStretch(1);
    return row;
}

QAbstractButton *PlanningDetail::tabButton(CalendarTab tab) const
{
    return m_tabs ? m_tabs->button(int(tab)) : nullptr;
}

void PlanningDetail::setCalendarTab(CalendarTab tab)
{
    // A click on the tab already shown ends here and does not replace its view.
    if (tab == m_tab)
        return;
    m_tab = tab;
    // Needed for calls from code, since a clicked button is checked already. setChecked does not
    // emit idClicked, so this does not lead back here.
    if (QAbstractButton *button = tabButton(tab))
        button->setChecked(true);
    // Without a slot the setup card is showing: the tab is just remembered, and the next rebuild
    // with a ready calendar opens it.
    if (m_viewSlot) {
        Perf::spanUntilIdle("calendarTab");
        showTab();
    }
}

void PlanningDetail::showTab()
{
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_week = nullptr;
    m_month = nullptr;
    if (m_tab == CalendarTab::week)
        m_view = m_week = new WeekView(m_state, m_state.timeline(), this);
    else
        m_view = m_month = new MonthView(m_state, m_state.timeline(), this);
    m_viewSlot->addWidget(m_view, 1);
}

} // namespace mirvo
