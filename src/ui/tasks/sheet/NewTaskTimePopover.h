#pragma once

#include "ui/kit/DurationRow.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace mirvo {

class ApplyCancelRow;
struct NewTaskDraft;

// The new-task sheet's time popover: a start time, a duration (presets and a stepper of quarter
// hours up to eight hours) and, while the task has a time, "No time". It works on the draft's
// working copies; only Apply copies them back.
class NewTaskTimePopover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kStep = 15;
    static constexpr int kLongest = 480;

    explicit NewTaskTimePopover(NewTaskDraft &draft, QWidget *parent = nullptr);

    QTimeEdit *startEdit() const { return m_startEdit; }
    const QList<QPushButton *> &presetButtons() const { return m_duration->presetButtons(); }
    QSpinBox *durationStepper() const { return m_duration->stepper(); }
    QLabel *durationLabel() const { return m_duration->label(); }
    // None while the task has no time.
    QPushButton *noTimeButton() const { return m_noTime; }
    ApplyCancelRow *buttons() const { return m_buttons; }
    // Whether a preset shows the coral tint of the chosen duration.
    static bool isTinted(const QPushButton *preset) { return DurationRow::isTinted(preset); }

signals:
    void changed();
    void closeRequested();

private:
    QWidget *startRow();

    NewTaskDraft &m_draft;
    QTimeEdit *m_startEdit = nullptr;
    DurationRow *m_duration = nullptr;
    QPushButton *m_noTime = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
