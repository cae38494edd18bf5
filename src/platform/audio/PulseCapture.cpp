#include "PulseCapture.h"

#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace mirvo {
namespace {

// The largest cycle handed on at once; a bigger piece from the server becomes several cycles, so
// the scratch room is made once at the start.
constexpr std::size_t chunkFrames = 8192;
// Fragments of about 10 ms: short enough for a live level meter, long enough to stay cheap.
constexpr pa_usec_t fragmentUsec = 10 * PA_USEC_PER_MSEC;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool streamSettled(pa_stream *stream)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

} // namespace

PulseCapture::PulseCapture(PulseConnection &connection, CaptureBackend::Render render)
    : m_connection(connection)
    , m_render(std::move(render))
{ }

PulseCapture::~PulseCapture()
{
    // The owner stops the capture under the lock first; this only guards against a forgotten stop.
    if (m_driving || m_system) {
        PulseConnection::Lock lock(m_connection);
        stopLocked();
    }
}

int PulseCapture::startLocked(const std::optional<Target> &microphone, const std::optional<Target> &system)
{
    if (!microphone && !system)
        return PA_ERR_INVALID;
    // The first stream drives the cycles; with a microphone, system audio waits for it in the ring.
    const Target &driving = microphone ? *microphone : *system;
    const std::uint32_t rate = driving.rate;
    m_cycleChannels = driving.channels;
    m_cycleScratch.assign(chunkFrames * std::size_t(std::max(m_cycleChannels, 1)), 0.0f);
    int error = 0;
    m_driving
        = openLocked(driving, rate, microphone ? "Mirvo-Aufnahme" : "Mirvo-Systemaudio", onCycleRead, error);
    if (!error && microphone && system) {
        m_systemChannels = system->channels;
        m_systemScratch.assign(chunkFrames * std::size_t(std::max(m_systemChannels, 1)), 0.0f);
        // Half a second of system audio may wait for the microphone's next fragment.
        m_ring = std::make_unique<FrameRing>(std::max<std::size_t>(rate / 2, chunkFrames), m_systemChannels);
        m_systemCushion = std::size_t(rate) / 20; // 50 ms
        m_system = openLocked(*system, rate, "Mirvo-Systemaudio", onSystemRead, error);
    }
    if (!error) {
        auto settled = [this] {
            return (!m_driving || streamSettled(m_driving)) && (!m_system || streamSettled(m_system));
        };
        if (!m_connection.waitLocked(settled, PulseConnection::answerTimeoutMs))
            error = PA_ERR_TIMEOUT;
        else if (!recordingLocked())
            error = pa_context_errno(m_connection.context());
        if (!error && !recordingLocked())
            error = PA_ERR_NOENTITY;
    }
    if (error)
        stopLocked();
    return error;
}

pa_stream *PulseCapture::openLocked(
    const Target &target, std::uint32_t rate, const char *name, ReadCallback callback, int &error)
{
    pa_context *context = m_connection.context();
    if (target.channels < 1 || target.channels > int(PA_CHANNELS_MAX) || rate == 0) {
        error = PA_ERR_INVALID;
        return nullptr;
    }
    const pa_sample_spec spec { PA_SAMPLE_FLOAT32LE, rate, std::uint8_t(target.channels) };
    pa_stream *stream = pa_stream_new(context, name, &spec, nullptr);
    if (!stream) {
        error = pa_context_errno(context);
        return nullptr;
    }
    pa_stream_set_state_callback(
        stream, [](pa_stream *, void *connection) { static_cast<PulseConnection *>(connection)->signal(); },
        &m_connection);
    pa_stream_set_read_callback(stream, callback, this);
    pa_buffer_attr attributes;
    attributes.maxlength = std::uint32_t(-1);
    attributes.tlength = std::uint32_t(-1);
    attributes.prebuf = std::uint32_t(-1);
    attributes.minreq = std::uint32_t(-1);
    attributes.fragsize = std::uint32_t(pa_usec_to_bytes(fragmentUsec, &spec));
    // Pinned to the source: the server would otherwise move the stream to another device when this
    // one goes, and a monitor could end up recorded as the microphone.
    const auto flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream, target.source.constData(), &attributes, flags) < 0) {
        error = pa_context_errno(context);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        return nullptr;
    }
    return stream;
}

void PulseCapture::stopLocked()
{
    for (pa_stream **stream : { &m_driving, &m_system }) {
        if (!*stream)
            continue;
        pa_stream_set_read_callback(*stream, nullptr, nullptr);
        pa_stream_set_state_callback(*stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(*stream)))
            pa_stream_disconnect(*stream);
        pa_stream_unref(*stream);
        *stream = nullptr;
    }
}

bool PulseCapture::recordingLocked() const
{
    if (!m_driving)
        return false;
    for (pa_stream *stream : { m_driving, m_system }) {
        if (stream && pa_stream_get_state(stream) != PA_STREAM_READY)
            return false;
    }
    return true;
}

void PulseCapture::onCycleRead(pa_stream *stream, std::size_t, void *self)
{
    auto *capture = static_cast<PulseCapture *>(self);
    const std::int64_t start = nowNs();
    const std::size_t frameBytes = sizeof(float) * std::size_t(capture->m_cycleChannels);
    const void *data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        capture->deliver(static_cast<const char *>(data), bytes / frameBytes);
        pa_stream_drop(stream);
    }
    capture->noteDuration(start);
}

void PulseCapture::onSystemRead(pa_stream *stream, std::size_t, void *self)
{
    auto *capture = static_cast<PulseCapture *>(self);
    const std::int64_t start = nowNs();
    const void *data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        // A hole (no data) is silence of its length; what does not fit is dropped.
        capture->m_ring->push(static_cast<const float *>(data), bytes / sizeof(float));
        pa_stream_drop(stream);
    }
    capture->noteDuration(start);
}

void PulseCapture::deliver(const char *data, std::size_t frames)
{
    const int channels = m_cycleChannels;
    std::vector<float> &scratch = m_cycleScratch;
    const std::size_t frameBytes = sizeof(float) * std::size_t(channels);
    while (frames > 0) {
        const std::size_t n = std::min(frames, chunkFrames);
        // Copied, so that the samples are aligned floats whatever the server's memory block holds.
        if (data)
            std::memcpy(scratch.data(), data, n * frameBytes);
        else
            std::fill_n(scratch.data(), n * std::size_t(channels), 0.0f);
        CaptureBackend::Buffer streams[2];
        streams[0] = { channels, n * frameBytes, scratch.data() };
        std::size_t count = 1;
        if (m_ring) {
            const std::size_t wanted = n * std::size_t(m_systemChannels);
            // The two streams' fragments arrive at their own moments, so the cycle takes system
            // audio only once a cushion has gathered: otherwise every small lag would put a gap of
            // silence into the recording. When the cushion runs out it gathers again.
            const std::size_t cushion = m_systemCushion * std::size_t(m_systemChannels);
            if (!m_systemPrimed && m_ring->available() >= cushion + wanted)
                m_systemPrimed = true;
            const std::size_t got = m_systemPrimed ? m_ring->pop(m_systemScratch.data(), wanted) : 0;
            if (got < wanted)
                m_systemPrimed = false;
            std::fill(m_systemScratch.begin() + std::ptrdiff_t(got),
                m_systemScratch.begin() + std::ptrdiff_t(wanted), 0.0f);
            streams[1] = { m_systemChannels, wanted * sizeof(float), m_systemScratch.data() };
            count = 2;
        }
        m_render(std::span<const CaptureBackend::Buffer>(streams, count));
        m_cycles.fetch_add(1, std::memory_order_relaxed);
        frames -= n;
        if (data)
            data += n * frameBytes;
    }
}

void PulseCapture::noteDuration(std::int64_t startNs)
{
    const std::int64_t spent = nowNs() - startNs;
    if (spent > m_worstNs.load(std::memory_order_relaxed))
        m_worstNs.store(spent, std::memory_order_relaxed);
}

} // namespace mirvo
