#pragma once

#include <algorithm>

namespace mirvo {

// An automatic gain for one source of the mixdown: a slowly falling peak follower that lowers the
// gain at once when the source gets loud and raises it by 2 % of the gap per block when it is quiet.
struct RecorderGain
{
    float target = 0.45f;
    float maxGain = 1.0f;
    float minGain = 1.0f;
    float peak = 0;
    float value = 1.0f;

    // The microphone may be raised eight times or lowered to half.
    static RecorderGain microphone() { return { 0.45f, 8.0f, 0.5f, 0, 1.0f }; }
    // System audio is only ever lowered, down to 0.05.
    static RecorderGain systemAudio() { return { 0.45f, 1.0f, 0.05f, 0, 1.0f }; }

    void update(float blockPeak)
    {
        peak = std::max(blockPeak, peak * 0.995f);
        // Near-silence says nothing about the source's loudness.
        if (peak <= 0.0005f)
            return;
        const float desired = std::min(std::max(target / peak, minGain), maxGain);
        if (desired < value)
            value = desired;
        else
            value += (desired - value) * 0.02f;
    }
};

} // namespace mirvo
