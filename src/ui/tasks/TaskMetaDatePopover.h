#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

class QPushButton;

namespace mirvo {

class DayPicker;
class TaskMetaDraft;

// The task meta editor's date popover: the quick days and "Clear date" in a row, a month calendar
// below. A quick day or Clear date sets the draft's day and closes; a day picked in the calendar
// sets it and leaves the popover open.
class TaskMetaDatePopover : public QWidget
{
    Q_OBJECT
public:
    // `now` is what "today" is for the quick days and the calendar's opening page.
    TaskMetaDatePopover(TaskMetaDraft &draft, const QDateTime &now, QWidget *parent = nullptr);

    const QList<QPushButton *> &quickDayButtons() const { return m_quickDays; }
    QPushButton *clearButton() const { return m_clear; }
    DayPicker *dayPicker() const { return m_picker; }

signals:
    void changed();
    void closeRequested();

private:
    TaskMetaDraft &m_draft;
    QList<QPushButton *> m_quickDays;
    QPushButton *m_clear = nullptr;
    DayPicker *m_picker = nullptr;
};

} // namespace mirvo
