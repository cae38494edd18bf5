#pragma once

#include <QWidget>

namespace mirvo {

class AppState;
struct SettingsWorkingCopy;

// The settings window's pane "About": the interface language, the version and update channel, where the
// configuration lives, privacy and the diagnostics archive. Its controls edit the window's copy of the
// settings, which only Save writes.
class AboutPane : public QWidget
{
    Q_OBJECT
public:
    AboutPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent = nullptr);

private:
    SettingsWorkingCopy &m_copy;
    AppState &m_state;
};

} // namespace mirvo
