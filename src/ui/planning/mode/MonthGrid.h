#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

namespace mirvo {

class MonthDayCell;

// The month page's days in rows of seven from Monday, sharing the height equally, one pixel
// apart. Blank cells before and after the month are empty room: no double click, no drop.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    explicit MonthGrid(QWidget *parent = nullptr);

    // Makes the cells of the month that starts on that day (unless they are made already).
    void setMonth(QDate monthStart, QDate today);
    // One entry per cell, none for a blank one.
    const QList<MonthDayCell *> &cells() const { return m_cells; }
    int rows() const;

signals:
    void openDay(QDate day);
    void taskDropped(const QString &token, QDate day);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCells();

    QDate m_monthStart;
    QDate m_today;
    QList<MonthDayCell *> m_cells;
};

} // namespace mirvo
