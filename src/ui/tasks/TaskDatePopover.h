#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace mirvo {

class DayPicker;

// The date popover of the task editors (the meta editor and the new-task sheet): the quick days
// and "Clear date" in a row, a month calendar below. A quick day, a day picked in the calendar or
// Clear date hands the choice on and asks to close; paging the calendar does not.
class TaskDatePopover : public QWidget
{
    Q_OBJECT
public:
    // `opening` is the page the calendar opens on; `now` is "today" for the quick days and the
    // calendar. `pick` receives the first moment of the chosen day.
    TaskDatePopover(const QDateTime &opening, const QDateTime &now,
        std::function<void(const QDateTime &)> pick, std::function<void()> clear, QWidget *parent = nullptr);

    const QList<QPushButton *> &quickDayButtons() const { return m_quickDays; }
    QPushButton *clearButton() const { return m_clear; }
    DayPicker *dayPicker() const { return m_picker; }

signals:
    void changed();
    void closeRequested();

private:
    QList<QPushButton *> m_quickDays;
    QPushButton *m_clear = nullptr;
    DayPicker *m_picker = nullptr;
};

} // namespace mirvo
