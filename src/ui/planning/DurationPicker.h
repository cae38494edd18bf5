#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

namespace mirvo {

// The duration row of the time popovers: "Duration", one button per usual length (the chosen one
// tinted coral), a stepper from 5 to 600 minutes in steps of 5 and the length as "60 min". A length
// beyond the stepper's range stays as it is until the user picks another one.
class DurationPicker : public QWidget
{
    Q_OBJECT
public:
    // The durations offered as buttons, in minutes.
    static constexpr int kPresets[] = { 15, 30, 45, 60, 90 };

    explicit DurationPicker(int minutes, QWidget *parent = nullptr);

    int minutes() const { return m_minutes; }
    void setMinutes(int minutes);

    const QList<QPushButton *> &presetButtons() const { return m_presets; }
    QSpinBox *stepper() const { return m_stepper; }
    QLabel *label() const { return m_label; }
    // Whether a preset button shows the coral tint of the chosen duration.
    static bool isTinted(const QPushButton *preset);

signals:
    void minutesChanged(int minutes);

private:
    int m_minutes = 0;
    QList<QPushButton *> m_presets;
    QSpinBox *m_stepper = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace mirvo
