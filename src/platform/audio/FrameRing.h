#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace mirvo {

// A ring of samples between one producer and one consumer without a lock: the system-audio stream
// pushes what it captured and the microphone's cycle pulls the same number of frames. The room is
// made once, so neither side allocates; what does not fit is dropped.
class FrameRing
{
public:
    // Room for `frames` frames of `channels` interleaved samples.
    FrameRing(std::size_t frames, int channels)
        : m_data(frames * std::size_t(std::max(channels, 1)) + 1)
        , m_channels(std::size_t(std::max(channels, 1)))
    { }

    // Appends as many whole frames of the samples as fit (null: silence); how many samples it took.
    std::size_t push(const float *samples, std::size_t count)
    {
        const std::size_t size = m_data.size();
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t room = (head + size - tail - 1) % size;
        const std::size_t n = std::min(count, room) / m_channels * m_channels;
        for (std::size_t i = 0; i < n; ++i)
            m_data[(tail + i) % size] = samples ? samples[i] : 0.0f;
        m_tail.store((tail + n) % size, std::memory_order_release);
        return n;
    }

    // Samples waiting to be taken.
    std::size_t available() const
    {
        const std::size_t size = m_data.size();
        return (m_tail.load(std::memory_order_acquire) + size - m_head.load(std::memory_order_relaxed))
            % size;
    }
    // Takes up to `count` samples into `out`; how many it took.
    std::size_t pop(float *out, std::size_t count)
    {
        const std::size_t size = m_data.size();
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        const std::size_t filled = (tail + size - head) % size;
        const std::size_t n = std::min(count, filled);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = m_data[(head + i) % size];
        m_head.store((head + n) % size, std::memory_order_release);
        return n;
    }

private:
    std::vector<float> m_data;
    std::size_t m_channels;
    std::atomic<std::size_t> m_head { 0 };
    std::atomic<std::size_t> m_tail { 0 };
};

} // namespace mirvo
