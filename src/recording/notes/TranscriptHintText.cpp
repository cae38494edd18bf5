/*
 * Gives the wording of the question about missing transcription, looked up through L on every
 * call, with only the detail text depending on what is missing.
 */
#include "recording/notes/TranscriptHintText.h"

#include "core/i18n/Localization.h"

namespace mirvo {

QString TranscriptHintText::message()
{
    return L("Recording works — transcription isn't set up yet");
}

QString TranscriptHintText::detail(Transcription::Gap gap)
{
    // Both gaps promise that the recording is saved, but only a missing model comes with a way to
    // get the transcript later. A gap with no case here falls through to the empty string.
    switch (gap) {
    case Transcription::Gap::HelperMissing:
        return L(
            "This build doesn't include whisper-cli. The recording will be saved, but no transcript will "
            "be created.");
    case Transcription::Gap::ModelMissing:
        return L("No Whisper model is installed yet. The recording will be saved, but no transcript will be "
                 "created. Download a model in Settings → Transcription, then choose File → “Transcribe "
                 "recording” to turn it into text.");
    }
    return {};
}

QString TranscriptHintText::recordAnyway()
{
    return L("Record anyway");
}

QString TranscriptHintText::downloadModel()
{
    return L("Download model…");
}

QString TranscriptHintText::cancel()
{
    return L("Cancel");
}

QString TranscriptHintText::dontAskAgain()
{
    return L("Don't ask again");
}

} // namespace mirvo
