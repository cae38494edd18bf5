#include "ui/planning/timeline/DayTimeline.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TimelineModel.h"
#include "core/perf/PerfSpan.h"
#include "core/work/Scheduler.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/kit/Divider.h"
#include "ui/planning/timeline/AllDayBand.h"
#include "ui/planning/timeline/DayGrid.h"
#include "ui/planning/timeline/DayTimelineHeader.h"
#include "ui/planning/timeline/HourGrid.h"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace mirvo {

DayTimeline::DayTimeline(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_timeline(timeline)
    , m_header(new DayTimelineHeader(this))
    , m_band(new AllDayBand(ports.events.config, this))
    , m_bandDivider(makeDivider(this))
    , m_scroll(new QScrollArea(this))
    , m_hours(new HourGrid(ports.events, m_scroll))
{
    setObjectName(QStringLiteral("dayTimeline"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(makeDivider(this));
    layout->addWidget(m_band);
    layout->addWidget(m_bandDivider);
    layout->addWidget(m_scroll, 1);
    m_band->hide();
    m_bandDivider->hide();
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_hours);
    m_scroll->viewport()->installEventFilter(this);

    connect(m_header, &DayTimelineHeader::previousDay, this, [this] { shift(-1); });
    connect(m_header, &DayTimelineHeader::nextDay, this, [this] { shift(1); });
    connect(m_header, &DayTimelineHeader::today, this, &DayTimeline::showToday);
    connect(m_header, &DayTimelineHeader::dailyNote, this,
        [this] { m_ports.capture.openDailyNote(m_timeline.date()); });
    connect(m_hours, &HourGrid::slotPicked, this, &DayTimeline::openSheet);
    // The version moves at every refresh (every 300 s at least), which also moves the now line.
    connect(&m_timeline, &TimelineModel::dateChanged, this, &DayTimeline::markDirty);
    connect(&m_timeline, &TimelineModel::eventsChanged, this, &DayTimeline::markDirty);
    connect(&m_timeline, &TimelineModel::versionChanged, this, &DayTimeline::markTimeMoved);
    connect(&m_ports.events.config, &ConfigPort::configChanged, this, &DayTimeline::markDirty);
    connect(&m_ports.events.config, &ConfigPort::targetCalendarChanged, this, &DayTimeline::markDirty);
    layOut();
}

QDateTime DayTimeline::now() const
{
    return m_ports.scheduler.now();
}

void DayTimeline::shift(int days)
{
    const QDate day = m_timeline.date().addDays(days);
    if (!day.isValid())
        return;
    Perf::spanUntilIdle("daySwitch");
    m_timeline.setDate(day);
    m_ports.refreshEvents();
}

void DayTimeline::showToday()
{
    Perf::spanUntilIdle("daySwitch");
    m_timeline.setDate(now().toTimeZone(platform::LocalTime::systemZone()).date());
    m_ports.refreshEvents();
}

void DayTimeline::markDirty()
{
    m_dirty = true;
    scheduleLayout();
}

void DayTimeline::markTimeMoved()
{
    m_timeMoved = true;
    scheduleLayout();
}

bool DayTimeline::eventFilter(QObject *watched, QEvent *event)
{
    // Qt tells of no interactive resize: a resize only asks for a layout at the next turn of the
    // loop, so a window dragged bigger lays the grid out once per turn, not once per step.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        scheduleLayout();
    return QWidget::eventFilter(watched, event);
}

void DayTimeline::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    markDirty();
}

void DayTimeline::scheduleLayout()
{
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutQueued = false;
        layOut();
    });
}

void DayTimeline::layOut()
{
    const QSize size = m_scroll->viewport()->size();
    if (!m_dirty && size == m_laidOutSize) {
        // Every refresh moves the version on; with the day, its events and the size as they
        // were, only the time has moved.
        if (std::exchange(m_timeMoved, false)) {
            const QDateTime current = now();
            const QDate today = current.toTimeZone(platform::LocalTime::systemZone()).date();
            if (today != m_headerToday)
                m_header->showDay(m_laidOutDate, today);
            m_headerToday = today;
            m_hours->tick(size.width(), current);
        }
        return;
    }
    PerfSpan span("viewDayTimeline");
    m_timeMoved = false;
    ++m_layoutCount;
    m_dirty = false;
    m_laidOutSize = size;
    const QDateTime current = now();
    const QTimeZone zone = platform::LocalTime::systemZone();
    const DayGrid grid(m_timeline.date(), m_timeline.events(), size.height(), zone);
    m_headerToday = current.toTimeZone(zone).date();
    m_header->showDay(grid.day(), m_headerToday);
    m_band->setEvents(grid.bandEvents());
    m_band->setVisible(!grid.bandEvents().isEmpty());
    m_bandDivider->setVisible(!grid.bandEvents().isEmpty());
    m_hours->apply(grid, size.width(), current);

    // The working hour comes into view when the timeline first shows and when its day changes,
    // never at a refresh: that would pull the grid away from where the user scrolled it.
    if (grid.day() != m_laidOutDate)
        m_scrollWanted = true;
    m_laidOutDate = grid.day();
    if (isVisible() && m_scrollWanted) {
        m_scrollWanted = false;
        scheduleScroll();
    }
}

void DayTimeline::scheduleScroll()
{
    // After the layout that is under way, so that the grid has its new height when it scrolls.
    QTimer::singleShot(0, this, [this] {
        const auto &grid = m_hours->grid();
        if (!grid)
            return;
        if (const auto top = m_hours->rowTop(grid->scrollTargetHour(now())))
            m_scroll->verticalScrollBar()->setValue(*top);
    });
}

void DayTimeline::openSheet(const CalendarSlot &slot)
{
    m_ports.openNewTaskSheet(this, slot, {});
}

} // namespace mirvo
