/*
 * Shows a month on a fixed set of 42 day cells and keeps two states apart: the chosen date and the
 * month on show. A click on a cell goes through setDate(), which turns the page to the new date's
 * month and emits dateChanged(); the arrows go through setMonth() and leave the date alone. Both
 * end up in refresh(), the one place that writes the title and the cells from the state.
 */
#include "ui/kit/DayPicker.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/kit/DayCell.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kRows = 6;
constexpr int kColumns = 7;
} // namespace

DayPicker::DayPicker(const QDateTime &date, QWidget *parent)
    : QWidget(parent)
    , m_date(date)
    , m_cal(DayCalendar::current())
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // m_month is declared before m_cal and so initialised before it; the calendar can be asked for
    // the month only here in the body.
    m_month = m_cal.startOfMonth(m_date);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(kopf());
    column->addWidget(wochentage(), 0, Qt::AlignHCenter);
    auto *weeks = new QGridLayout;
    weeks->setSpacing(2);
    for (int i = 0; i < kRows * kColumns; ++i) {
        auto *cell = new DayCell(this);
        // The handler reads cell->day() at the time of the click, so it gets whichever day
        // refresh() last put into the cell.
        connect(cell, &QAbstractButton::clicked, this,
            [this, cell] { setDate(m_cal.mitTageszeit(m_date, cell->day())); });
        // Cells run row by row: i = 16 lands in row 2, column 2 (16 / 7 = 2, 16 % 7 = 2).
        weeks->addWidget(cell, i / kColumns, i % kColumns);
        m_cells.append(cell);
    }
    column->addLayout(weeks);
    column->setAlignment(weeks, Qt::AlignHCenter);
    // Has to come last, as it writes to the title and the cells created above.
    refresh();
}

QWidget *DayPicker::kopf()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(4);
    m_title = PlainText::label(header);
    QFont f = m_title->font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    m_title->setPalette(p);
    row->addWidget(m_title);
    row->addSpacing(8);
    row->addStretch(1);
    m_previous = blaetterKnopf(QStringLiteral("chevron.left"), -1);
    m_next = blaetterKnopf(QStringLiteral("chevron.right"), 1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    return header;
}

QWidget *DayPicker::wochentage()
{
    auto *labels = new QWidget(this);
    auto *row = new QHBoxLayout(labels);
    row->setContentsMargins(0, 0, 0, 0);
    // The spacing of the weeks grid and, below, the width of a cell keep each label above its
    // column.
    row->setSpacing(2);
    for (const QString &symbol : m_cal.weekdaySymbols()) {
        auto *label = new GroupTitle(symbol, Brand::slate(), labels);
        label->setFixedWidth(DayCell::kWidth);
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label);
        m_weekdays.append(label);
    }
    return labels;
}

QToolButton *DayPicker::blaetterKnopf(const QString &symbol, int schritt)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFixedSize(20, 18);
    button->setIcon(SymbolIcons::icon(symbol, Brand::slate(), 11));
    button->setIconSize(QSize(11, 11));
    button->setCursor(Qt::PointingHandCursor);
    // m_month is read at the time of the click, so repeated clicks walk on from the page on show,
    // one month back for -1 and one forward for 1.
    connect(button, &QToolButton::clicked, this,
        [this, schritt] { setMonth(m_cal.addMonths(m_month, schritt)); });
    return button;
}

QStringList DayPicker::weekdayLabels() const
{
    QStringList texts;
    // The cast holds because wochentage() puts only GroupTitle objects into the list.
    for (const QWidget *label : m_weekdays)
        texts.append(static_cast<const GroupTitle *>(label)->title());
    return texts;
}

void DayPicker::setDate(const QDateTime &date)
{
    // An equal date ends here without a signal, so a listener that writes the date back from
    // dateChanged() starts no loop. The page stays as well, even if the arrows have turned it away
    // from the date's month.
    if (date == m_date)
        return;
    m_date = date;
    const QDateTime month = m_cal.startOfMonth(m_date);
    if (month != m_month)
        m_month = month;
    // The view is brought up to date before the signal, so a slot that reads month() or the cells
    // finds the new state.
    refresh();
    emit dateChanged(m_date);
}

void DayPicker::setClock(std::function<QDateTime()> now)
{
    // refresh() calls m_now without a check, so the function must not be empty.
    m_now = std::move(now);
    refresh();
}

void DayPicker::setMonth(const QDateTime &month)
{
    m_month = month;
    refresh();
}

void DayPicker::showEvent(QShowEvent *event)
{
    // A page turned earlier is forgotten each time the picker comes on screen.
    setMonth(m_cal.startOfMonth(m_date));
    QWidget::showEvent(event);
}

QString DayPicker::monatsname() const
{
    return QLocale().toString(m_cal.dayOf(m_month), QStringLiteral("MMMM yyyy"));
}

void DayPicker::refresh()
{
    m_title->setText(monatsname());
    const QDate shown = m_cal.dayOf(m_month);
    const QDate selected = m_cal.dayOf(m_date);
    // The clock is read anew here, so the mark for today is as fresh as the last refresh;
    // showEvent() brings one about.
    const QDate today = m_cal.dayOf(m_now());
    int i = 0;
    for (const QList<QDateTime> &week : m_cal.wochenRaster(m_month)) {
        for (const QDateTime &day : week) {
            // Keeps the index within the cells should the raster hold more days. The break leaves
            // one week only; a further week would stop at its first day.
            if (i >= m_cells.size())
                break;
            const QDate wall = m_cal.dayOf(day);
            const bool inMonth = wall.year() == shown.year() && wall.month() == shown.month();
            m_cells[i]->setDay(day, wall, inMonth, wall == selected, wall == today);
            m_cells[i]->setVisible(true);
            ++i;
        }
    }
    // A raster of five weeks would fill 35 cells and hide the last 7. The loop above makes them
    // visible again once a longer raster needs them.
    for (; i < m_cells.size(); ++i)
        m_cells[i]->setVisible(false);
}

} // namespace mirvo
