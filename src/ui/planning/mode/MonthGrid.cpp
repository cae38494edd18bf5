/*
 * Keeps one child widget per day of the shown month and positions them by hand, without a layout.
 * setMonth rebuilds the list from MonthGeometry::cells and passes the cells' signals on;
 * placeCells turns a list index into a row and a column. Blank days stay in the list as null
 * entries, so that index / 7 and index % 7 hold.
 */
#include "ui/planning/mode/MonthGrid.h"

#include "ui/planning/mode/MonthDayCell.h"
#include "ui/planning/mode/MonthGeometry.h"

#include <algorithm>

namespace mirvo {

namespace {
constexpr int kGap = 1;
constexpr double kMinColumnWidth = 10;
} // namespace

MonthGrid::MonthGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("monthGrid"));
}

void MonthGrid::setMonth(QDate monthStart, QDate today)
{
    // A cell is told whether it is today when it is made, so a new day rebuilds the same month.
    if (monthStart == m_monthStart && today == m_today && !m_cells.isEmpty())
        return;
    m_monthStart = monthStart;
    m_today = today;
    // A cell may be the one whose drop led here: it goes once its event handler has returned.
    for (MonthDayCell *cell : std::as_const(m_cells)) {
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
    }
    m_cells.clear();
    for (const std::optional<QDate> &day : MonthGeometry::cells(monthStart)) {
        MonthDayCell *cell = nullptr;
        if (day) {
            cell = new MonthDayCell(*day, *day == today, this);
            connect(cell, &MonthDayCell::openDay, this, &MonthGrid::openDay);
            connect(cell, &MonthDayCell::taskDropped, this, &MonthGrid::taskDropped);
            // A child added to a visible parent stays hidden until shown, and no layout does that
            // here.
            cell->show();
        }
        m_cells.append(cell);
    }
    placeCells();
}

int MonthGrid::rows() const
{
    return MonthGeometry::rowCount(m_cells.size());
}

void MonthGrid::placeCells()
{
    const double columnWidth = std::max((width() - 6.0 * kGap) / 7.0, kMinColumnWidth);
    // rows() is at least 1, so a resize before the first setMonth does not divide by zero.
    const double rowHeight = double(height()) / rows();
    for (int i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i])
            continue;
        const int row = i / 7;
        const int column = i % 7;
        const int x = int(column * (columnWidth + kGap));
        const int y = int(row * rowHeight);
        // The width runs to the next column's truncated start less the gap, so rounding does not
        // widen the gaps: at a width of 706, column 1 starts at 101 and is 202 - 1 - 101 = 100
        // wide.
        m_cells[i]->setGeometry(
            x, y, int((column + 1) * (columnWidth + kGap)) - kGap - x, std::max(int(rowHeight) - kGap, 0));
    }
}

void MonthGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

} // namespace mirvo
