#include "ui/settings/CalendarPane.h"

#include "core/appstate/AppState.h"
#include "core/config/SettingsWorkingCopy.h"
#include "ui/settings/SettingsForm.h"

namespace mirvo {

CalendarPane::CalendarPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_state(state)
{
    SettingsForm::paneColumn(this);
}

} // namespace mirvo
