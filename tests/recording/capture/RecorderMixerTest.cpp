#include "recording/capture/RecorderMixer.h"
#include "recording/capture/RecordingWriter.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirvo {
namespace {

struct GainCase
{
    const char *name;
    bool microphone;
    std::vector<float> peaks; // one block peak per update
    float value;
};

class GainRule : public testing::TestWithParam<GainCase>
{
};

TEST_P(GainRule, FollowsThePeak)
{
    const GainCase &c = GetParam();
    RecorderGain gain = c.microphone ? RecorderGain::microphone() : RecorderGain::systemAudio();
    for (const float peak : c.peaks)
        gain.update(peak);
    EXPECT_NEAR(gain.value, c.value, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Mixdown, GainRule,
    testing::Values(
        // 0.45 / 0.2 asks for 2.25; the gain moves 2 % of the gap per block.
        GainCase { "MicrophoneRisesSlowly", true, { 0.2f }, 1.025f },
        GainCase { "MicrophoneRisesBlockByBlock", true, { 0.2f, 0.2f }, 1.025f + (2.25f - 1.025f) * 0.02f },
        // 0.45 / 0.05 asks for 9, limited to 8.
        GainCase { "QuietMicrophoneCappedAtEight", true, { 0.05f }, 1.14f },
        GainCase { "LoudMicrophoneDropsAtOnce", true, { 0.9f }, 0.5f },
        GainCase { "MicrophoneFloorIsHalf", true, { 5.0f }, 0.5f },
        GainCase { "SilenceKeepsTheGain", true, { 0.0004f, 0.0f }, 1.0f },
        // The peak falls by 0.5 % per block: 0.8955 asks for a little more than 0.5.
        GainCase { "PeakFallsSlowly", true, { 0.9f, 0.0f }, 0.5f + (0.45f / 0.8955f - 0.5f) * 0.02f },
        GainCase { "SystemAudioNeverRaised", false, { 0.2f, 0.01f }, 1.0f },
        GainCase { "SystemAudioLowered", false, { 4.0f }, 0.1125f },
        GainCase { "SystemAudioFloor", false, { 20.0f }, 0.05f }),
    [](const testing::TestParamInfo<GainCase> &row) { return std::string(row.param.name); });

// A mixer over a real writer, fed cycles by hand.
struct MixRig
{
    test::TempHome home;
    std::unique_ptr<RecordingWriter> writer;
    RecorderLiveLock live;
    std::unique_ptr<RecorderMixer> mixer;

    explicit MixRig(bool hasTap)
    {
        QString error;
        writer = RecordingWriter::create(home.filePath("mix.m4a"), 48000, &error);
        EXPECT_TRUE(writer) << error.toStdString();
        mixer = std::make_unique<RecorderMixer>(*writer, live, hasTap);
    }
    ~MixRig()
    {
        mixer.reset();
        writer->finish();
    }
    // One cycle whose streams hold `frames[i]` frames of `channels[i]` channels, every sample `value[i]`.
    void cycle(
        const std::vector<int> &channels, const std::vector<int> &frames, const std::vector<float> &value)
    {
        std::vector<std::vector<float>> data;
        std::vector<CaptureBackend::Buffer> buffers;
        for (std::size_t i = 0; i < channels.size(); ++i)
            data.emplace_back(std::size_t(channels[i] * frames[i]), value[i]);
        for (std::size_t i = 0; i < channels.size(); ++i)
            buffers.push_back({ channels[i], data[i].size() * sizeof(float), data[i].data() });
        mixer->render(buffers);
    }
    RecorderLive counters()
    {
        std::lock_guard lock(live.mutex);
        return live.live;
    }
};

TEST(Mixdown, EachSourceAddsItsChannelAverageTimesItsGain)
{
    MixRig rig(true);
    rig.cycle({ 2, 2 }, { 480, 480 }, { 0.2f, 0.2f });
    const RecorderLive live = rig.counters();
    // Microphone gain 1.025 after its first block, system audio at its ceiling of 1.
    EXPECT_NEAR(live.mixPeak, 1.025f * 0.2f + 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(live.micPeak, 0.2f);
    EXPECT_FLOAT_EQ(live.tapPeak, 0.2f);
    EXPECT_EQ(live.frames, 480);
    EXPECT_EQ(live.callbacks, 1);
    EXPECT_NEAR(live.level, 1.025f * 0.2f + 0.2f, 1e-5);
}

TEST(Mixdown, ALoudSumIsClippedAndItsPeakReported)
{
    MixRig rig(false);
    // Two microphone streams; 3.0 asks the gain down to its floor of 0.5, which still gives 1.5 + 0.5.
    rig.cycle({ 1, 2 }, { 256, 256 }, { 3.0f, 1.0f });
    const RecorderLive live = rig.counters();
    EXPECT_NEAR(live.mixPeak, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(live.micPeak, 3.0f);
    EXPECT_FLOAT_EQ(live.tapPeak, 0.0f);
    // The level is measured after clipping.
    EXPECT_FLOAT_EQ(live.level, 1.0f);
}

TEST(Mixdown, TheLongestStreamSetsTheBlockAndEmptyStreamsAreSkipped)
{
    MixRig rig(true);
    rig.cycle({ 1, 0, 2 }, { 300, 100, 700 }, { 0.1f, 0.9f, 0.0f });
    EXPECT_EQ(rig.counters().frames, 700);
    // The stream without channels adds nothing to the microphone peak.
    EXPECT_FLOAT_EQ(rig.counters().micPeak, 0.1f);
}

TEST(Mixdown, AnOversizedBlockIsDroppedWithAnIssue)
{
    MixRig rig(false);
    rig.cycle({ 1 }, { 20000 }, { 0.5f });
    rig.cycle({ 1 }, { 20000 }, { 0.5f });
    const RecorderLive live = rig.counters();
    EXPECT_EQ(live.issue, QStringLiteral("Buffer too large: 20000 > 16384 frames"));
    EXPECT_EQ(live.callbacks, 2);
    EXPECT_EQ(live.frames, 0);
    EXPECT_FLOAT_EQ(live.micPeak, 0.0f);
    EXPECT_FLOAT_EQ(rig.mixer->micGain().value, 1.0f);
    // The largest block that fits still goes through.
    rig.cycle({ 1 }, { 16384 }, { 0.5f });
    EXPECT_EQ(rig.counters().frames, 16384);
}

TEST(Mixdown, PausedCyclesOnlyCount)
{
    MixRig rig(false);
    rig.cycle({ 1 }, { 100 }, { 0.5f });
    {
        std::lock_guard lock(rig.live.mutex);
        rig.live.live.paused = true;
    }
    rig.cycle({ 1 }, { 100 }, { 0.9f });
    const RecorderLive live = rig.counters();
    EXPECT_EQ(live.callbacks, 2);
    EXPECT_EQ(live.frames, 100);
    EXPECT_FLOAT_EQ(live.micPeak, 0.5f);
}

} // namespace
} // namespace mirvo
