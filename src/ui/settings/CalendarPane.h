#pragma once

#include <QWidget>

namespace mirvo {

class AppState;
struct SettingsWorkingCopy;

// The settings window's pane "Calendar": the calendars shown, the target calendar for time blocks, block
// length, reminders and colours. Its controls edit the window's copy of the settings, which only Save writes.
class CalendarPane : public QWidget
{
    Q_OBJECT
public:
    CalendarPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent = nullptr);

private:
    SettingsWorkingCopy &m_copy;
    AppState &m_state;
};

} // namespace mirvo
