/*
 * Shows one month and reloads it as a whole: load reads the events between two midnights into
 * m_eventsByDay, then fillCells has the grid make its cells and hands each one its day's lines.
 * Paging, the title button, a drop, a timeline change while visible and the view being shown all
 * lead to load. m_monthStart is the state they share: the title, the range read and the grid's
 * days are derived from it. A drop schedules the task first and loads afterwards.
 */
#include "ui/planning/mode/MonthView.h"
#include "ui/kit/Divider.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/TimelineModel.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "ui/planning/mode/MonthDayCell.h"
#include "ui/planning/mode/MonthGeometry.h"
#include "ui/planning/mode/MonthGrid.h"
#include "ui/planning/mode/PagingHeader.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

MonthView::MonthView(const PlanningPorts &ports, TimelineModel &timeline, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_timeline(timeline)
    , m_monthStart(startOfMonth(QDate::currentDate()))
{
    setObjectName(QStringLiteral("monthView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // header() already formats m_monthStart for the title, which is why the month is set in the
    // initializer list.
    layout->addWidget(header());
    layout->addWidget(weekdayRow());
    layout->addWidget(makeDivider(this));
    m_grid = new MonthGrid(this);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &MonthGrid::openDay, this, [this](QDate day) { m_ports.capture.openDailyNote(day); });
    connect(m_grid, &MonthGrid::taskDropped, this, &MonthView::dropTask);
    connect(&m_timeline, &TimelineModel::versionChanged, this, [this] {
        // A hidden view skips the read; showEvent loads when it comes back.
        if (isVisible())
            load();
    });
    // The cells exist from the start but have no event lines until the first load, which comes
    // with showEvent.
    m_grid->setMonth(m_monthStart, QDate::currentDate());
}

QDate MonthView::startOfMonth(QDate day)
{
    return MonthGeometry::startOfMonth(day);
}

QWidget *MonthView::header()
{
    const PagingHeader h
        = PagingHeader::make(this, L("Previous month"), L("Go to current month"), L("Next month"));
    m_titleButton = h.title;
    m_titleButton->setText(title());
    connect(h.previous, &QToolButton::clicked, this, [this] { shift(-1); });
    connect(h.next, &QToolButton::clicked, this, [this] { shift(1); });
    connect(m_titleButton, &QToolButton::clicked, this, &MonthView::showCurrentMonth);
    auto *hint = PlainText::label(L("Drag a task onto a day to schedule it (without a time)"), h.bar);
    QFont f = hint->font();
    f.setPixelSize(10);
    hint->setFont(f);
    // A hint, not a reason for the column to be wider: it is cut off where room runs out.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = hint->palette();
    QColor tertiary = p.color(QPalette::WindowText);
    tertiary.setAlphaF(0.45f);
    p.setColor(QPalette::WindowText, tertiary);
    hint->setPalette(p);
    // PagingHeader's row already ends in a stretch of factor 1, so the hint shares the spare width
    // with it.
    h.row->addWidget(hint, 1);
    h.row->addSpacing(8);
    return h.bar;
}

QWidget *MonthView::weekdayRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(1);
    // Monday comes first whatever the locale's first weekday, to match the blanks
    // MonthGeometry::cells puts before the 1st. Equal stretch and a spacing of 1 keep the names
    // over the grid's columns, which are also one pixel apart.
    for (const char *key : { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }) {
        auto *label = PlainText::label(L(key), row);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPixelSize(10);
        f.setBold(true);
        label->setFont(f);
        QPalette p = label->palette();
        QColor secondary = p.color(QPalette::WindowText);
        secondary.setAlphaF(0.6f);
        p.setColor(QPalette::WindowText, secondary);
        label->setPalette(p);
        layout->addWidget(label, 1);
        m_weekdays.append(label);
    }
    return row;
}

QStringList MonthView::weekdayTitles() const
{
    QStringList titles;
    // The cast holds because weekdayRow, which fills m_weekdays, puts nothing but labels in it.
    for (const QWidget *w : m_weekdays)
        titles.append(static_cast<const QLabel *>(w)->text());
    return titles;
}

QString MonthView::title() const
{
    return QLocale().toString(m_monthStart, QStringLiteral("MMMM yyyy"));
}

void MonthView::shift(int months)
{
    // Counting from the 1st lands on the 1st again, so no day has to be clamped to a shorter
    // month. A result outside QDate's range leaves the view on the month it has.
    const QDate moved = m_monthStart.addMonths(months);
    if (!moved.isValid())
        return;
    m_monthStart = moved;
    load();
}

void MonthView::showCurrentMonth()
{
    m_monthStart = startOfMonth(QDate::currentDate());
    load();
}

void MonthView::load()
{
    const DayCalendar calendar = DayCalendar::current();
    // For March the range runs from midnight on 1 March to midnight on 1 April. If either edge
    // cannot be formed, the load ends before the count, the kept events or the cells change.
    const QDateTime from = calendar.midnight(m_monthStart);
    const QDateTime to = calendar.midnight(m_monthStart.addMonths(1));
    if (!from.isValid() || !to.isValid())
        return;
    Perf::spanUntilIdle("monthLoad");
    ++m_loads;
    m_eventsByDay = m_ports.events.blockEdits.eventsGrouped(from, to);
    m_titleButton->setText(title());
    fillCells();
}

void MonthView::fillCells()
{
    PerfSpan span("viewMonth");
    const QDate today = QDate::currentDate();
    // This has to come before cells() is read, since setMonth may replace the whole list. For an
    // unchanged month and day it keeps the cells, and just their lines are set anew.
    m_grid->setMonth(m_monthStart, today);
    for (MonthDayCell *c : m_grid->cells()) {
        if (!c)
            continue;
        QList<MonthDayCell::Line> lines;
        // The date text must match the keys of the grouped map. A day without a key yields an
        // empty list, and setLines still runs with it, so that the cell does not keep the lines of
        // an earlier load.
        for (const platform::CalendarEvent &e : m_eventsByDay.value(CalendarService::formatDate(c->day()))) {
            lines.append({ e.title.isEmpty() ? QStringLiteral("?") : e.title,
                QColor(QStringLiteral("#") + m_ports.events.config.blockColor(e, std::nullopt)) });
        }
        c->setLines(std::move(lines));
    }
}

const QList<MonthDayCell *> &MonthView::cells() const
{
    return m_grid->cells();
}

MonthDayCell *MonthView::cell(QDate day) const
{
    // The list holds at most 42 entries, so a plain search is enough. A day outside the shown
    // month gives null.
    for (MonthDayCell *c : m_grid->cells())
        if (c && c->day() == day)
            return c;
    return nullptr;
}

void MonthView::dropTask(const QString &token, QDate day)
{
    m_ports.events.timeBlocking.scheduleTask(token, day);
    load();
}

void MonthView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

} // namespace mirvo
