#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace mirvo {

class ConfigPort;
class CalendarRow;
class ColorWell;
class ToggleSwitch;
struct SettingsWorkingCopy;

// The settings window's pane "Calendar": the calendars shown, the target calendar for time blocks, block
// length, reminders and colours. Its controls edit the window's copy of the settings, which only Save writes.
// The calendars are read from the store whenever the pane is shown, so a calendar folder added or
// removed meanwhile shows up.
class CalendarPane : public QWidget
{
    Q_OBJECT
public:
    CalendarPane(SettingsWorkingCopy &copy, ConfigPort &config, QWidget *parent = nullptr);

    // Reads the calendars again: the included list and the target choice.
    void reloadCalendars();

    // The parts, for the window's tests.
    CalendarRow *calendarRow(const QString &identifier) const;
    QStringList groupTitles() const;
    QComboBox *targetChoice() const { return m_target; }
    QLabel *durationLabel() const { return m_durationLabel; }
    QToolButton *durationUp() const { return m_durationUp; }
    QToolButton *durationDown() const { return m_durationDown; }
    ToggleSwitch *deleteOnDoneSwitch() const { return m_deleteOnDone; }
    ToggleSwitch *deleteOnCancelledSwitch() const { return m_deleteOnCancelled; }
    ToggleSwitch *autoBlockSwitch() const { return m_autoBlock; }
    QComboBox *reminderChoice() const { return m_reminder; }
    ToggleSwitch *calendarColorsSwitch() const { return m_calendarColors; }
    ColorWell *ownColor() const { return m_own; }
    ColorWell *noteColor() const { return m_note; }
    ColorWell *otherColor() const { return m_other; }
    QPushButton *defaultColorsButton() const { return m_defaultColors; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addIncludedSection(QVBoxLayout *column, QWidget *content);
    void addTargetSection(QVBoxLayout *column, QWidget *content);
    void addTimeBlocksSection(QVBoxLayout *column, QWidget *content);
    void addColorsSection(QVBoxLayout *column, QWidget *content);
    ToggleSwitch *switchRow(const QString &label, bool on, QVBoxLayout *rows, QWidget *parent);
    ColorWell *colorRow(const QString &label, const QString &hex, QVBoxLayout *rows, QWidget *parent);
    void stepDuration(int steps);
    void showDuration();
    void resetColors();

    SettingsWorkingCopy &m_copy;
    ConfigPort &m_config;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QComboBox *m_target = nullptr;
    bool m_fillingTarget = false;
    QLabel *m_durationLabel = nullptr;
    QToolButton *m_durationUp = nullptr;
    QToolButton *m_durationDown = nullptr;
    ToggleSwitch *m_deleteOnDone = nullptr;
    ToggleSwitch *m_deleteOnCancelled = nullptr;
    ToggleSwitch *m_autoBlock = nullptr;
    QComboBox *m_reminder = nullptr;
    ToggleSwitch *m_calendarColors = nullptr;
    ColorWell *m_own = nullptr;
    ColorWell *m_note = nullptr;
    ColorWell *m_other = nullptr;
    QPushButton *m_defaultColors = nullptr;
};

} // namespace mirvo
