#pragma once

#include "recording/transcription/Transcription.h"

#include <QString>

namespace mirvo {

// The texts of the question asked before recording while transcription is not set up, for the
// window that shows it; the answers are NoteRecording::HintAnswer.
class TranscriptHintText
{
public:
    TranscriptHintText() = delete;

    static QString message();
    // What will and will not happen, by what is missing.
    static QString detail(Transcription::Gap gap);
    static QString recordAnyway();
    // Offered only when a model is missing and the window can show the transcription settings.
    static QString downloadModel();
    static QString cancel();
    static QString dontAskAgain();
};

} // namespace mirvo
