#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace mirvo::test {

// Interleaved 32-bit float samples of a sine at `hz` on every channel.
inline std::vector<float> sine(double hz, int rate, int channels, double seconds, float amplitude)
{
    const std::size_t frames = std::size_t(seconds * rate);
    std::vector<float> samples(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const float value = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c)
            samples[i * std::size_t(channels) + std::size_t(c)] = value;
    }
    return samples;
}

// The amplitude of the `hz` component in one channel of interleaved samples (Goertzel): about the
// sine's amplitude when the tone is there, near 0 when it is not.
inline double toneAmplitude(const std::vector<float> &samples, int channels, int channel, double hz, int rate)
{
    const std::size_t frames = samples.size() / std::size_t(channels);
    if (frames == 0)
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / rate);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double s0 = samples[i * std::size_t(channels) + std::size_t(channel)] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / double(frames);
}

} // namespace mirvo::test
