#pragma once

#include <QWidget>

namespace mirvo {

class AppState;
struct SettingsWorkingCopy;

// The settings window's pane "Storage": the vaults: their names, whether each counts as shared, adding and
// removing; the first is the primary one. Its controls edit the window's copy of the settings, which only
// Save writes.
class StoragePane : public QWidget
{
    Q_OBJECT
public:
    StoragePane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent = nullptr);

private:
    SettingsWorkingCopy &m_copy;
    AppState &m_state;
};

} // namespace mirvo
