#pragma once

#include "ui/recording/RecordingPorts.h"
#include "ui/recording/RecordingServices.h"

#include <memory>

namespace mirvo {

class AppState;
class CaptureBackend;
class LanguageModelClient;

// The state's parts the recording road works over.
RecordingServices::Parts recordingPartsOf(AppState &state);
// Builds the window's recording road over the state, as the state's child: it lives as long as
// the state. The minutes ask `languageModel`; none: the program's own local model.
RecordingServices *makeRecordingServices(
    AppState &state, std::unique_ptr<CaptureBackend> backend, LanguageModelClient *languageModel = nullptr);
// The parts of the state the recordings library uses, with the road that transcribes (none: no
// transcription).
RecordingPorts recordingPortsOf(AppState &state, RecordingServices *services);

} // namespace mirvo
