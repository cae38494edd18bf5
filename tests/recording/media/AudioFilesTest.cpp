/*
 * Checks that probing a WAV file in a temporary home yields its rate, channels, frames and
 * duration, and that a text file, an absent file and an empty one yield no duration.
 */
#include "platform/media/AudioFiles.h"

#include "recording/media/WavFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(AudioFiles, ReadsRateAndLengthFromTheHeader)
{
    test::TempHome home;
    // 16000 * 3 / 2 gives 24000 frames, 1.5 seconds at 16000 a second.
    const QString path = home.write("take.wav", test::wavBytes(16000, 1, 16000 * 3 / 2));
    const auto info = AudioFiles::probe(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 16000);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frames, 24000);
    EXPECT_DOUBLE_EQ(*AudioFiles::duration(path), 1.5);
}

TEST(AudioFiles, NoLengthForWhatIsNotAudio)
{
    test::TempHome home;
    EXPECT_FALSE(AudioFiles::duration(home.write("note.m4a", "# not audio\n")));
    EXPECT_FALSE(AudioFiles::duration(home.filePath("missing.m4a")));
    EXPECT_FALSE(AudioFiles::duration(home.write("empty.m4a", "")));
}

} // namespace
} // namespace mirvo
