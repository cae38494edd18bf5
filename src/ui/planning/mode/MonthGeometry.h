#pragma once

#include <QDate>
#include <QList>

#include <optional>

namespace mirvo {

// The month page's grid: weeks from Monday, one cell per day of the month, blank cells before the
// first and after the last day; and how many event lines a cell of a given height has room for.
namespace MonthGeometry {

constexpr int kLineHeight = 13;
// The cell's padding and its day number above the first event line.
constexpr int kCellChrome = 24;

QDate startOfMonth(QDate day);
// A multiple of seven cells: (weekday of the first + 5) mod 7 blanks, the days, blanks to the end
// of the last week. Empty for an invalid month.
QList<std::optional<QDate>> cells(QDate monthStart);
// The grid's rows for that many cells, at least one.
int rowCount(qsizetype cellCount);
// (height − 24) / 13, whole lines, never below zero.
int linesPerCell(double cellHeight);

} // namespace MonthGeometry

} // namespace mirvo
