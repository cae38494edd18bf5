#pragma once

#include "core/calendar/DayCalendar.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace mirvo {

class DayCell;

// The compact month calendar that picks a day: the month's name with two paging arrows, the
// weekday labels and six weeks of days. Clicking a day moves the date to that day at its old time
// of day; paging only turns the page. The date belongs to the caller, who hears of every change
// through dateChanged and may set it at any time; the page follows the date's month.
class DayPicker : public QWidget
{
    Q_OBJECT
public:
    explicit DayPicker(const QDateTime &date, QWidget *parent = nullptr);

    const QDateTime &date() const { return m_date; }
    void setDate(const QDateTime &date);
    // The first day of the month the grid shows.
    const QDateTime &month() const { return m_month; }
    const DayCalendar &calendar() const { return m_cal; }
    // What "today" is; the system clock unless a test sets another.
    void setClock(std::function<QDateTime()> now);

    QString monatsname() const;
    const QList<DayCell *> &cells() const { return m_cells; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QStringList weekdayLabels() const;

signals:
    void dateChanged(const QDateTime &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *kopf();
    QWidget *wochentage();
    QToolButton *blaetterKnopf(const QString &symbol, int schritt);
    void setMonth(const QDateTime &month);
    void refresh();

    QDateTime m_date;
    QDateTime m_month;
    DayCalendar m_cal;
    std::function<QDateTime()> m_now;
    QLabel *m_title = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QList<QWidget *> m_weekdays;
    QList<DayCell *> m_cells;
};

} // namespace mirvo
