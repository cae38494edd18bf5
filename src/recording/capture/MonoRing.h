#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

namespace mirvo {

// A ring of mono samples between exactly one producer (the capture thread) and one consumer (the
// writer thread). Neither side locks, waits or allocates; the producer learns at once when there
// is no room instead of waiting for it.
class MonoRing
{
public:
    // Room for at least `capacity` samples (rounded up to a power of two).
    explicit MonoRing(std::size_t capacity)
    {
        std::size_t size = 1;
        while (size < capacity)
            size <<= 1;
        m_mask = size - 1;
        m_data = std::make_unique<float[]>(size);
    }

    // Producer: all of the samples or, when they do not fit, none of them.
    bool push(const float *samples, std::size_t count) noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        if (m_mask + 1 - (head - tail) < count)
            return false;
        const std::size_t at = head & m_mask;
        const std::size_t first = std::min(count, m_mask + 1 - at);
        std::copy_n(samples, first, m_data.get() + at);
        std::copy_n(samples + first, count - first, m_data.get());
        m_head.store(head + count, std::memory_order_release);
        return true;
    }

    // Consumer: hands the readable samples to `sink(const float *, std::size_t)` in at most two
    // runs and frees them; the number taken.
    template<typename Sink> std::size_t drain(Sink &&sink)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t count = head - tail;
        if (count == 0)
            return 0;
        const std::size_t at = tail & m_mask;
        const std::size_t first = std::min(count, m_mask + 1 - at);
        sink(m_data.get() + at, first);
        if (count > first)
            sink(m_data.get(), count - first);
        m_tail.store(head, std::memory_order_release);
        return count;
    }

    std::size_t capacity() const { return m_mask + 1; }

private:
    std::unique_ptr<float[]> m_data;
    std::size_t m_mask = 0;
    alignas(64) std::atomic<std::size_t> m_head { 0 };
    alignas(64) std::atomic<std::size_t> m_tail { 0 };
};

} // namespace mirvo
