#pragma once

#include <QWidget>

class QPushButton;
class QTimeEdit;

namespace mirvo {

class ApplyCancelRow;
class DurationRow;
class TaskMetaDraft;

// The task meta editor's time popover: a start time, the duration row and "No time", Cancel and
// Apply. A duration picked here counts at once, even when the popover is then cancelled; the start
// only on Apply.
class TaskMetaTimePopover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    explicit TaskMetaTimePopover(TaskMetaDraft &draft, QWidget *parent = nullptr);

    QTimeEdit *startEdit() const { return m_startEdit; }
    DurationRow *durationPicker() const { return m_duration; }
    // Shown only while the task has a time range.
    QPushButton *noTimeButton() const { return m_noTime; }
    ApplyCancelRow *buttons() const { return m_buttons; }

signals:
    void changed();
    void closeRequested();

private:
    TaskMetaDraft &m_draft;
    QTimeEdit *m_startEdit = nullptr;
    DurationRow *m_duration = nullptr;
    QPushButton *m_noTime = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
