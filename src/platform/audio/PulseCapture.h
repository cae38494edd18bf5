#pragma once

#include "platform/audio/CaptureBackend.h"
#include "platform/audio/FrameRing.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct pa_stream;

namespace mirvo {

class PulseConnection;

// The record streams of one capture and the cycles they make. With a microphone, every fragment of
// the microphone's stream is one cycle; the system-audio stream (the default output's monitor,
// resampled by the server to the microphone's rate) only fills a ring, from which each cycle takes
// as many frames as the microphone brought, silence where it has fewer. Without a microphone the
// system-audio stream drives the cycles alone. Streams are pinned to their source: when it goes
// away the stream ends instead of following the server to another device.
class PulseCapture
{
public:
    struct Target
    {
        QByteArray source; // the server's name of the source
        int channels = 0;
        std::uint32_t rate = 0;
    };

    PulseCapture(PulseConnection &connection, CaptureBackend::Render render);
    ~PulseCapture();
    PulseCapture(const PulseCapture &) = delete;
    PulseCapture &operator=(const PulseCapture &) = delete;

    // With the loop's lock held: opens the streams (at least one target) at the microphone's rate,
    // or the system audio's own without a microphone, and waits until they record. 0 or a
    // PulseAudio error code; on failure nothing stays open.
    int startLocked(const std::optional<Target> &microphone, const std::optional<Target> &system);
    // With the loop's lock held: closes the streams. Callbacks run on the loop's thread under the
    // same lock, so none runs after this returns.
    void stopLocked();
    // With the loop's lock held: whether every stream is recording.
    bool recordingLocked() const;

    // The longest time one read callback took, in nanoseconds, and how many cycles were delivered.
    std::int64_t worstCallbackNs() const { return m_worstNs.load(std::memory_order_relaxed); }
    std::uint64_t cycles() const { return m_cycles.load(std::memory_order_relaxed); }

private:
    using ReadCallback = void (*)(pa_stream *, std::size_t, void *);
    pa_stream *openLocked(
        const Target &target, std::uint32_t rate, const char *name, ReadCallback callback, int &error);
    // The driving stream's reads: each fragment becomes cycles.
    static void onCycleRead(pa_stream *stream, std::size_t, void *self);
    // System audio beside a microphone: only fills the ring.
    static void onSystemRead(pa_stream *stream, std::size_t, void *self);
    // Turns `frames` frames of the driving stream (null: a hole, silence) into cycles.
    void deliver(const char *data, std::size_t frames);
    void noteDuration(std::int64_t startNs);

    PulseConnection &m_connection;
    CaptureBackend::Render m_render;
    pa_stream *m_driving = nullptr; // the microphone, or system audio without one
    pa_stream *m_system = nullptr; // system audio beside a microphone
    int m_cycleChannels = 0;
    int m_systemChannels = 0;
    std::vector<float> m_cycleScratch;
    std::vector<float> m_systemScratch;
    std::unique_ptr<FrameRing> m_ring;
    // Frames of system audio gathered before a cycle takes any, and whether they are there.
    std::size_t m_systemCushion = 0;
    bool m_systemPrimed = false;
    std::atomic<std::int64_t> m_worstNs { 0 };
    std::atomic<std::uint64_t> m_cycles { 0 };
};

} // namespace mirvo
