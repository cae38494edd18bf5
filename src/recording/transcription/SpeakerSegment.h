#pragma once

namespace mirvo {

// One span of the diarisation helper's output: who spoke from when to when, in the helper's own
// numbering. Kept in output order, neither sorted nor merged.
struct SpeakerSegment
{
    double start = 0; // seconds from the start of the audio
    double end = 0;
    int speaker = 0;
    bool operator==(const SpeakerSegment &) const = default;
};

} // namespace mirvo
