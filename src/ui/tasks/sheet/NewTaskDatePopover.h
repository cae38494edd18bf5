#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace mirvo {

class DayPicker;
struct NewTaskDraft;

// The new-task sheet's date popover: the quick days, "Clear date" and the month grid. A quick day
// or "Clear date" changes the draft and closes; a day in the grid turns the date on and stays open.
class NewTaskDatePopover : public QWidget
{
    Q_OBJECT
public:
    explicit NewTaskDatePopover(NewTaskDraft &draft, QWidget *parent = nullptr);

    const QList<QPushButton *> &quickDayButtons() const { return m_quickDays; }
    QPushButton *clearButton() const { return m_clear; }
    DayPicker *dayPicker() const { return m_picker; }

signals:
    void changed();
    void closeRequested();

private:
    NewTaskDraft &m_draft;
    QList<QPushButton *> m_quickDays;
    QPushButton *m_clear = nullptr;
    DayPicker *m_picker = nullptr;
};

} // namespace mirvo
