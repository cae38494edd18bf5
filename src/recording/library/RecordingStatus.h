#pragma once

#include <optional>

namespace mirvo {

// Whether a recording's transcript is in its note, ordered by raw value.
enum class RecordingStatus {
    pending = 0, // it has a note, but no transcript of it was found there
    transcribed = 1, // the note links it, or (its only recording) holds a transcript heading
    orphan = 2, // no note belongs to it
};

// The status of a raw value; none from 3 on (and below 0).
inline std::optional<RecordingStatus> recordingStatus(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return RecordingStatus(raw);
}

} // namespace mirvo
