#pragma once

#include <QString>

namespace mirvo {

// Every failure of a transcription run travels as one of these; its message is what the status
// line and the note's placeholder show (after clean-up), nothing is added to it.
struct TranscriptionError
{
    QString message;
};

} // namespace mirvo
