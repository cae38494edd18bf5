#pragma once

#include "platform/audio/CaptureBackend.h"
#include "recording/capture/RecorderGain.h"
#include "recording/capture/RecorderLive.h"

#include <QString>

#include <span>
#include <vector>

namespace mirvo {

class RecordingWriter;

// Turns the input streams of one capture cycle into one mono block: each stream's channel average
// scaled by its source's automatic gain, summed, clipped, handed to the writer thread, and the live
// counters updated. Runs on the server's capture thread and allocates nothing there except the
// text of the rare oversized block.
class RecorderMixer
{
public:
    static constexpr int blockCapacity = 16384;

    RecorderMixer(RecordingWriter &writer, RecorderLiveLock &live, bool hasTap);

    void render(std::span<const CaptureBackend::Buffer> streams);

    const RecorderGain &micGain() const { return m_micGain; }
    const RecorderGain &sysGain() const { return m_sysGain; }

private:
    RecordingWriter &m_writer;
    RecorderLiveLock &m_live;
    const bool m_hasTap;
    RecorderGain m_micGain = RecorderGain::microphone();
    RecorderGain m_sysGain = RecorderGain::systemAudio();
    std::vector<float> m_mono;
    // Made before the capture starts so that a block the ring cannot take costs no allocation.
    const QString m_ringFull;
};

} // namespace mirvo
