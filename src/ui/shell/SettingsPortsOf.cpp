/*
 * Fills the settings window's ports from the AppState, with a lookup for the audio inputs.
 */
#include "ui/shell/SettingsPortsOf.h"

#include "core/appstate/AppState.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/SupportPortsOf.h"

#include <QPointer>

namespace mirvo {

SettingsPorts settingsPortsOf(AppState &state, RecordingServices *recording)
{
    // Stays empty without `recording`, so test it before calling. Otherwise the QPointer makes it
    // return null once the services are destroyed.
    std::function<AudioInputStore *()> inputs;
    if (recording)
        inputs = [road = QPointer<RecordingServices>(recording)]() -> AudioInputStore * {
            return road ? &road->inputs() : nullptr;
        };
    return { state, state.navigation(), state.status(), state.vaults(), state.archive(),
        diagnosticsPortsOf(state), std::move(inputs) };
}

} // namespace mirvo
