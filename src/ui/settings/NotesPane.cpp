#include "ui/settings/NotesPane.h"

#include "core/appstate/AppState.h"
#include "core/config/SettingsWorkingCopy.h"
#include "ui/settings/SettingsForm.h"

namespace mirvo {

NotesPane::NotesPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_state(state)
{
    SettingsForm::paneColumn(this);
}

} // namespace mirvo
