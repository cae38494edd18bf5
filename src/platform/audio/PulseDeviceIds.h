#pragma once

#include <cstdint>

namespace mirvo::PulseDeviceIds {

// The capture backend's device ids over the server's indices: never 0, and sources, sinks and the
// system-audio devices this process builds never share one. Source i is 2i+1, sink i is 2i+2, a
// system-audio device has the top bit set.
constexpr std::uint32_t systemAudioBit = 0x80000000u;
// Larger indices would not fit; a server never gets there.
constexpr std::uint32_t largestIndex = 0x3fffffffu;

constexpr std::uint32_t source(std::uint32_t index)
{
    return 2 * index + 1;
}

constexpr std::uint32_t sink(std::uint32_t index)
{
    return 2 * index + 2;
}

constexpr bool isSystemAudio(std::uint32_t device)
{
    return device & systemAudioBit;
}

constexpr bool isSource(std::uint32_t device)
{
    return device && !isSystemAudio(device) && device % 2 == 1;
}

constexpr bool isSink(std::uint32_t device)
{
    return device && !isSystemAudio(device) && device % 2 == 0;
}

// The server's index of a source or sink id.
constexpr std::uint32_t index(std::uint32_t device)
{
    return isSource(device) ? (device - 1) / 2 : device / 2 - 1;
}

} // namespace mirvo::PulseDeviceIds
