/*
 * Shows one week of events under a header that pages by seven days, with a row of day buttons
 * above a scrolling grid. Paging, task drops, closed sheets, timeline refreshes and being shown
 * lead to load(), which reads the week into m_eventsByDay and then calls relayout(). A change of
 * width alone goes to relayout() directly and reuses the events already read. Both work from
 * m_weekStart, so it must be set before either runs.
 */
#include "ui/planning/mode/WeekView.h"
#include "ui/kit/Divider.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/TimelineModel.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/vault/Vault.h"
#include "ui/planning/mode/PagingHeader.h"
#include "ui/planning/mode/WeekDayColumn.h"
#include "ui/planning/mode/WeekGeometry.h"
#include "ui/planning/mode/WeekGrid.h"
#include "ui/style/Brand.h"

#include <QFrame>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {
// Milliseconds without a new width before the last one is laid out.
constexpr int kResizeRestMs = 120;
constexpr int kDayRowHeight = 24;
} // namespace

WeekView::WeekView(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_timeline(timeline)
    , m_weekStart(startOfWeek(QDate::currentDate()))
{
    setObjectName(QStringLiteral("weekView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These two calls fill m_weekButton and m_dayHeaders, which load() and relayout() use without
    // a null or size check, so they come before anything that can trigger a layout.
    layout->addWidget(header());
    layout->addWidget(dayHeaderRow());
    layout->addWidget(makeDivider(this));

    m_grid = new WeekGrid(m_ports.events, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The grid follows the viewport's width down to its own minimum, below which the area scrolls
    // sideways. This is what makes the grid's resized signal follow the window.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_grid);
    layout->addWidget(m_scroll, 1);

    // The grid keeps the same seven columns for every week, so connecting them once is enough.
    for (WeekDayColumn *column : m_grid->columns()) {
        connect(column, &WeekDayColumn::taskDropped, this, &WeekView::dropTask);
        connect(column, &WeekDayColumn::slotPicked, this, &WeekView::openSheet);
    }
    m_resizeRest.setSingleShot(true);
    m_resizeRest.setInterval(kResizeRestMs);
    connect(&m_resizeRest, &QTimer::timeout, this, &WeekView::relayout);
    connect(m_grid, &WeekGrid::resized, this, [this] {
        // The first width of a burst is taken at once (the view coming on screen, a single step);
        // the widths that follow it closely are placed once they rest.
        if (!m_resizeRest.isActive())
            relayout();
        // Each signal pushes the timeout back: widths arriving at 0, 50 and 100 ms are laid out at
        // 0 and again at about 220 ms.
        m_resizeRest.start();
    });
    connect(&m_timeline, &TimelineModel::versionChanged, this, [this] {
        // A hidden week is read again when it is shown.
        if (isVisible())
            load();
    });
}

QDate WeekView::startOfWeek(QDate day)
{
    return WeekGeometry::startOfWeek(day);
}

QWidget *WeekView::header()
{
    const PagingHeader h
        = PagingHeader::make(this, L("Previous week"), L("Go to current week"), L("Next week"));
    m_weekButton = h.title;
    m_weekButton->setText(weekLabel());
    connect(h.previous, &QToolButton::clicked, this, [this] { shift(-7); });
    connect(h.next, &QToolButton::clicked, this, [this] { shift(7); });
    connect(m_weekButton, &QToolButton::clicked, this, &WeekView::showCurrentWeek);
    return h.bar;
}

QWidget *WeekView::dayHeaderRow()
{
    m_dayRow = new QWidget(this);
    m_dayRow->setFixedHeight(kDayRowHeight);
    for (int i = 0; i < 7; ++i) {
        auto *button = new QToolButton(m_dayRow);
        button->setAutoRaise(true);
        button->setToolTip(L("Open daily note"));
        button->setCursor(Qt::PointingHandCursor);
        // m_weekStart is read at the click, not captured here, so the button opens a day of the
        // week shown at that moment.
        connect(button, &QToolButton::clicked, this,
            [this, i] { m_ports.capture.openDailyNote(m_weekStart.addDays(i)); });
        m_dayHeaders.append(button);
    }
    return m_dayRow;
}

QString WeekView::weekLabel() const
{
    return L("Week %lld", qint64(WeekGeometry::isoWeekNumber(m_weekStart)));
}

void WeekView::shift(int days)
{
    const QDate moved = m_weekStart.addDays(days);
    // Stepping past the dates QDate can hold gives an invalid date; the shown week then stays.
    if (!moved.isValid())
        return;
    m_weekStart = moved;
    load();
}

void WeekView::showCurrentWeek()
{
    // There is no check for the week already shown, so a click there still reads the events
    // afresh.
    m_weekStart = startOfWeek(QDate::currentDate());
    load();
}

void WeekView::load()
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime from = calendar.midnight(m_weekStart);
    // The end is found by calendar days, not by adding 168 hours, so a week with a clock change
    // still ends at a midnight. If either end is invalid there is no range to read, and the events
    // loaded before stay.
    const QDateTime to = calendar.midnight(m_weekStart.addDays(7));
    if (!from.isValid() || !to.isValid())
        return;
    Perf::spanUntilIdle("weekLoad");
    ++m_loads;
    m_eventsByDay = m_ports.events.blockEdits.eventsGrouped(from, to);
    m_weekButton->setText(weekLabel());
    relayout();
}

double WeekView::columnWidth() const
{
    // Measured on the grid rather than on this view, because the vertical scroll bar can take some
    // of the width.
    return WeekGeometry::columnWidth(m_grid->width());
}

WeekDayColumn *WeekView::column(int index) const
{
    // QList::value gives a null pointer for an index outside the list, so callers must expect one.
    return m_grid->columns().value(index);
}

void WeekView::relayout()
{
    PerfSpan span("viewWeek");
    const double width = columnWidth();
    const QDate today = QDate::currentDate();
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        const QDate day = m_weekStart.addDays(i);
        QToolButton *button = m_dayHeaders[i];
        // The same offset and truncation as in WeekGrid::place(), which keeps each button exactly
        // over its column; change both together.
        button->setGeometry(int(width * i + WeekGeometry::kGutter), 0, int(width), kDayRowHeight);
        button->setText(locale.toString(day, QStringLiteral("ddd d.")));
        QFont f = button->font();
        f.setPixelSize(11);
        f.setBold(day == today);
        button->setFont(f);
        QPalette p = button->palette();
        // The buttons are reused from week to week, so the ordinary colour has to be set too, or a
        // former today would stay highlighted.
        p.setColor(
            QPalette::ButtonText, day == today ? Brand::coral() : palette().color(QPalette::WindowText));
        button->setPalette(p);
    }
    // The member is passed, not a temporary, since the grid needs the map to live on after this
    // call.
    m_grid->place(m_weekStart, today, m_eventsByDay, width);
    emit laidOut();
}

void WeekView::dropTask(const QString &token, const QDateTime &start)
{
    m_ports.events.timeBlocking.blockTask(token, start);
    load();
}

void WeekView::openSheet(const CalendarSlot &slot)
{
    // The callback may run after this view is destroyed; the pointer is null by then and nothing
    // is loaded.
    QPointer<WeekView> self(this);
    m_ports.openNewTaskSheet(this, slot, [self] {
        if (self)
            self->load();
    });
}

void WeekView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This also makes up for the timeline versions that were skipped while the view was hidden.
    load();
}

} // namespace mirvo
