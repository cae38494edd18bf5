#pragma once

#include <QWidget>

namespace mirvo {

class AppState;
struct SettingsWorkingCopy;

// The settings window's pane "Lab": the optional features: the local language model, assistants creating
// tasks, the Development menu, the link graph, Git auto-commit, the cover search key and the command line.
// Its controls edit the window's copy of the settings, which only Save writes.
class LabPane : public QWidget
{
    Q_OBJECT
public:
    LabPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent = nullptr);

private:
    SettingsWorkingCopy &m_copy;
    AppState &m_state;
};

} // namespace mirvo
