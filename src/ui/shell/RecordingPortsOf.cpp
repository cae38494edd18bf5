/*
 * Connects the recording code to the AppState: one function picks the parts the services work
 * over, one builds the services from them with the state as parent, and one bundles state and
 * services for the recordings library.
 */
#include "ui/shell/RecordingPortsOf.h"

#include "core/appstate/AppState.h"
#include "platform/audio/CaptureBackend.h"

namespace mirvo {

RecordingServices::Parts recordingPartsOf(AppState &state)
{
    return { state.context(), state.recordingSlot(), state.transcriptionProgress(), state.activeEditor() };
}

RecordingServices *makeRecordingServices(
    AppState &state, std::unique_ptr<CaptureBackend> backend, LanguageModelClient *languageModel)
{
    return new RecordingServices(recordingPartsOf(state), std::move(backend), &state, languageModel);
}

RecordingPorts recordingPortsOf(AppState &state, RecordingServices *services)
{
    return { state.context(), state.vaults(), state.note(), state.recordingSlot(), state.status(),
        state.navigation(), services };
}

} // namespace mirvo
