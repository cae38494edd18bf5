/*
 * Mixes one capture cycle in three passes: the first finds the block length and the peak per
 * source, the second sums the streams with gains already adjusted to those peaks, the third clips
 * and measures the sum. The live lock is released before the sample loops, so other threads do not
 * wait for them. Frames and meter move only once the writer has taken the block.
 */
#include "recording/capture/RecorderMixer.h"

#include "core/i18n/Localization.h"
#include "recording/capture/RecordingWriter.h"

#include <cmath>

namespace mirvo {

RecorderMixer::RecorderMixer(RecordingWriter &writer, RecorderLiveLock &live, bool hasTap)
    : m_writer(writer)
    , m_live(live)
    , m_hasTap(hasTap)
    , m_mono(blockCapacity, 0.0f)
    , m_ringFull(L("the disk does not keep up with the recording — audio was dropped"))
{ }

void RecorderMixer::render(std::span<const CaptureBackend::Buffer> streams)
{
    {
        std::lock_guard lock(m_live.mutex);
        // Counted before the pause check: zero callbacks must mean that the device delivered
        // nothing, because the stall fallback depends on it.
        ++m_live.live.callbacks;
        if (m_live.live.paused)
            return;
    }
    if (streams.empty())
        return;
    // The system-audio stream comes last and is recognised by its address in both passes over the
    // streams.
    const CaptureBackend::Buffer *tap = m_hasTap ? &streams.back() : nullptr;

    std::size_t length = 0;
    float micPeak = 0;
    float sysPeak = 0;
    for (const CaptureBackend::Buffer &buffer : streams) {
        if (buffer.channels <= 0 || !buffer.data)
            continue;
        // Four bytes per sample: 4096 bytes in two channels are 1024 samples, so 512 frames.
        const std::size_t samples = buffer.bytes / 4;
        length = std::max(length, samples / std::size_t(buffer.channels));
        float peak = 0;
        for (std::size_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::fabs(buffer.data[i]));
        if (&buffer == tap)
            sysPeak = peak;
        else
            micPeak = std::max(micPeak, peak);
    }
    if (length < 1)
        return;
    // A block beyond the fixed buffer is dropped whole, since growing m_mono would allocate on the
    // capture thread.
    if (length > std::size_t(blockCapacity)) {
        m_live.noteIssue(
            L("Buffer too large: %1$lld > %2$lld frames", qint64(length), qint64(blockCapacity)));
        return;
    }

    m_micGain.update(micPeak);
    m_sysGain.update(sysPeak);
    std::fill_n(m_mono.begin(), length, 0.0f);
    for (const CaptureBackend::Buffer &buffer : streams) {
        const std::size_t samples = buffer.bytes / 4;
        if (buffer.channels <= 0 || !buffer.data || samples < std::size_t(buffer.channels))
            continue;
        const std::size_t channels = std::size_t(buffer.channels);
        const float weight = (&buffer == tap ? m_sysGain.value : m_micGain.value) / float(channels);
        // A shorter stream adds nothing to the frames past its end.
        const std::size_t frames = std::min(samples / channels, length);
        for (std::size_t k = 0; k < frames; ++k) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += buffer.data[k * channels + c];
            m_mono[k] += weight * sum;
        }
    }

    float mixPeak = 0;
    double squares = 0;
    for (std::size_t k = 0; k < length; ++k) {
        const float v = m_mono[k];
        mixPeak = std::max(mixPeak, std::fabs(v));
        const float clipped = std::clamp(v, -1.0f, 1.0f);
        m_mono[k] = clipped;
        squares += double(clipped) * double(clipped);
    }

    if (!m_writer.push(m_mono.data(), int(length))) {
        // QString copies share their data: no allocation under the lock.
        m_live.noteIssue(m_writer.failed() ? m_writer.failure() : m_ringFull);
        return;
    }
    const float rms = float(std::sqrt(squares / double(length)));
    std::lock_guard lock(m_live.mutex);
    RecorderLive &live = m_live.live;
    live.frames += std::int64_t(length);
    // Rises at once and falls by at most a fifth per block: after 0.5, silence gives 0.4, then
    // 0.32.
    live.level = std::max(live.level * 0.8f, rms);
    live.tapPeak = std::max(live.tapPeak, sysPeak);
    live.micPeak = std::max(live.micPeak, micPeak);
    live.mixPeak = std::max(live.mixPeak, mixPeak);
}

} // namespace mirvo
