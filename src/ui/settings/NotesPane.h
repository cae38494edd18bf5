#pragma once

#include <QWidget>

namespace mirvo {

class AppState;
struct SettingsWorkingCopy;

// The settings window's pane "Notes": where new tasks go, the daily-note and task-note folders, the editor's
// line width and the sample templates. Its controls edit the window's copy of the settings, which only Save
// writes.
class NotesPane : public QWidget
{
    Q_OBJECT
public:
    NotesPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent = nullptr);

private:
    SettingsWorkingCopy &m_copy;
    AppState &m_state;
};

} // namespace mirvo
