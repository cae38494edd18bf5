#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

namespace mirvo {

// The duration row of the time popovers: "Duration", a button per preset length with the chosen
// one tinted coral, a stepper, and the length as "%lld min". A length beyond the stepper's range
// (a configured default) is shown as it is and kept until the user steps.
class DurationRow : public QWidget
{
    Q_OBJECT
public:
    // The preset lengths in minutes.
    static constexpr int kPresets[] = { 15, 30, 45, 60, 90 };

    DurationRow(int shortest, int longest, int step, QWidget *parent = nullptr);

    qint64 minutes() const { return m_minutes; }
    // Shows a length without announcing it.
    void setMinutes(qint64 minutes);

    const QList<QPushButton *> &presetButtons() const { return m_presets; }
    QSpinBox *stepper() const { return m_stepper; }
    QLabel *label() const { return m_label; }
    // Whether a preset shows the coral tint of the chosen length.
    static bool isTinted(const QPushButton *preset);
    // A length as the row and the time chips show it: "60 min" ("60 Min." in German).
    static QString lengthText(qint64 minutes);
    // A start and a length as the time chips show them: "09:00 · 60 min".
    static QString startAndLength(QTime start, qint64 minutes);

signals:
    // The user chose a length.
    void minutesChanged(qint64 minutes);

private:
    void choose(qint64 minutes);

    qint64 m_minutes = 0;
    QList<QPushButton *> m_presets;
    QSpinBox *m_stepper = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace mirvo
